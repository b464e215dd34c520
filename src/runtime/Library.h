// The asset library at run time: symbols, drawings, sounds and fonts by name. Filled by
// loading the asset pack, or by tests that define fixture symbols in code.
#pragma once
#include <map>
#include <memory>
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

    void addSound(std::shared_ptr<const SoundData> sound);
    std::shared_ptr<const SoundData> sound(const std::string& name) const;
    std::vector<std::string> soundNames() const;                    // sorted

    void addFont(const std::string& name, std::shared_ptr<const Font> font);
    std::shared_ptr<const Font> font(const std::string& name) const; // falls back to any font

    void clear();

private:
    std::map<std::string, SymbolDef> m_symbols;
    std::map<std::string, Drawing> m_drawings;
    std::map<std::string, std::shared_ptr<const SoundData>> m_sounds;
    std::map<std::string, std::shared_ptr<const Font>> m_fonts;
};

}  // namespace rt
