// The asset library at run time: symbols, drawings, sounds and fonts by name. Filled by
// loading the asset pack, or by tests that define fixture symbols in code.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Drawing.h"
#include "values/SoundData.h"
#include "runtime/SymbolDef.h"

namespace rt {

class Font;

class Library {
public:
    void addSymbol(SymbolDef def);                                  // replaces one of the same name
    const SymbolDef* symbol(const std::string& name) const;         // nullptr when missing
    std::vector<std::string> symbolNames() const;                   // sorted

    void addDrawing(Drawing drawing);
    const Drawing* drawing(const std::string& name) const;

    void addSound(std::shared_ptr<const SoundData> sound);          // samples held for the run
    // A sound whose samples are made when it is first asked for (an encoded stream), and let
    // go again once nothing outside the library has held them for `idleFrames` frames.
    // `decode` fills the samples; when it fails the sound plays as silence (nullptr).
    using SoundDecoder = std::function<bool(SoundData&)>;
    void addEncodedSound(SoundData info, SoundDecoder decode);      // info: name, rate, channels, no samples
    void setEncodedSoundFrames(const std::string& name, size_t frames);
    std::shared_ptr<const SoundData> sound(const std::string& name) const;  // decodes when needed
    std::optional<double> soundLengthMs(const std::string& name) const;     // without decoding
    std::vector<std::string> soundNames() const;                    // sorted
    void endFrame();                                                // counts frames for the idle rule
    size_t decodedSoundBytes() const;                               // samples of encoded sounds held now
    static constexpr int IdleFrames = 150;                          // 5 s at 30 frames a second

    void addFont(const std::string& name, std::shared_ptr<const Font> font);
    std::shared_ptr<const Font> font(const std::string& name) const; // falls back to any font

    void clear();

private:
    std::map<std::string, SymbolDef> m_symbols;
    std::map<std::string, Drawing> m_drawings;
    struct SoundEntry {
        std::shared_ptr<const SoundData> held;      // always there (PCM, tests)
        SoundData info;                             // encoded sounds: everything but the samples
        size_t frames = 0;
        SoundDecoder decode;
        std::weak_ptr<const SoundData> live;        // the decoded samples while anyone holds them
        std::shared_ptr<const SoundData> recent;    // kept by the library until idle
        uint64_t lastUse = 0;
        bool failed = false;
    };
    mutable std::map<std::string, SoundEntry> m_sounds;
    uint64_t m_frame = 0;
    std::map<std::string, std::shared_ptr<const Font>> m_fonts;
};

}  // namespace rt
