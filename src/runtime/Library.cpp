// Lookup tables of the asset library; nothing here loads files.
#include "runtime/Library.h"

namespace rt {

// Keeps symbols, drawings, sounds and fonts by name, where adding a name again replaces its entry.
// Sounds come either as finished samples, held for good, or with a decoder that runs on the first
// request. A decoded sound is then shared among its users and kept for a while by the library
// itself, until endFrame, which also advances the clock that idleness is measured by, lets it go.
void Library::addSymbol(SymbolDef def) {
    std::string name = def.name;
    m_symbols[name] = std::move(def);
}

const SymbolDef* Library::symbol(const std::string& name) const {
    auto it = m_symbols.find(name);
    return it == m_symbols.end() ? nullptr : &it->second;
}

std::vector<std::string> Library::symbolNames() const {
    std::vector<std::string> out;
    for (auto& [name, _] : m_symbols) out.push_back(name);
    return out;
}

void Library::addDrawing(Drawing drawing) {
    std::string name = drawing.name;
    m_drawings[name] = std::move(drawing);
}

const Drawing* Library::drawing(const std::string& name) const {
    auto it = m_drawings.find(name);
    return it == m_drawings.end() ? nullptr : &it->second;
}

void Library::addSound(std::shared_ptr<const SoundData> sound) {
    if (!sound) return;
    SoundEntry e;
    e.frames = sound->frameCount();
    e.info.name = sound->name;
    e.held = std::move(sound);
    m_sounds[e.info.name] = std::move(e);
}

void Library::addEncodedSound(SoundData info, SoundDecoder decode) {
    SoundEntry e;
    info.samples.clear();
    e.info = std::move(info);
    e.decode = std::move(decode);
    const std::string name = e.info.name;
    m_sounds[name] = std::move(e);
}

void Library::setEncodedSoundFrames(const std::string& name, size_t frames) {
    if (auto it = m_sounds.find(name); it != m_sounds.end() && !it->second.held) it->second.frames = frames;
}

// Tries the cheapest source first: held samples, then a decode somebody still has, then the
// decoder.
std::shared_ptr<const SoundData> Library::sound(const std::string& name) const {
    auto it = m_sounds.find(name);
    if (it == m_sounds.end()) return nullptr;
    SoundEntry& e = it->second;
    if (e.held) return e.held;
    e.lastUse = m_frame;
    if (std::shared_ptr<const SoundData> live = e.live.lock()) {
        // Takes hold again of a decode that endFrame had let go while a user still kept it.
        e.recent = live;
        return live;
    }
    if (e.failed || !e.decode) return nullptr;
    auto decoded = std::make_shared<SoundData>(e.info);
    if (!e.decode(*decoded)) {
        // Remembered, so later requests return null without running the decoder again.
        e.failed = true;
        return nullptr;
    }
    e.frames = decoded->frameCount();
    e.live = decoded;
    e.recent = decoded;
    return decoded;
}

std::optional<double> Library::soundLengthMs(const std::string& name) const {
    auto it = m_sounds.find(name);
    if (it == m_sounds.end()) return std::nullopt;
    const SoundEntry& e = it->second;
    if (e.held) return e.held->lengthMs();
    // Needs no decoding: 44100 frames at 22050 Hz give 2000 ms.
    return e.info.sampleRate > 0 ? 1000.0 * double(e.frames) / e.info.sampleRate : 0.0;
}

std::vector<std::string> Library::soundNames() const {
    std::vector<std::string> out;
    for (auto& [name, _] : m_sounds) out.push_back(name);
    return out;
}

// A count of 1 means only the library still holds the samples. Holding a sound does not renew
// lastUse, so one released after a long use can go at the next call.
void Library::endFrame() {
    ++m_frame;
    for (auto& [name, e] : m_sounds)
        if (e.recent && e.recent.use_count() == 1 && m_frame - e.lastUse >= uint64_t(IdleFrames)) e.recent.reset();
}

// Counts through live, so decodes kept only by their users are included and sounds added as
// finished samples are not.
size_t Library::decodedSoundBytes() const {
    size_t n = 0;
    for (auto& [name, e] : m_sounds)
        if (std::shared_ptr<const SoundData> live = e.live.lock()) n += live->samples.size() * sizeof(int16_t);
    return n;
}

void Library::addFont(const std::string& name, std::shared_ptr<const Font> font) { m_fonts[name] = std::move(font); }

std::shared_ptr<const Font> Library::font(const std::string& name) const {
    auto it = m_fonts.find(name);
    if (it != m_fonts.end()) return it->second;
    // An unknown name gets the first font in the map instead of null.
    return m_fonts.empty() ? nullptr : m_fonts.begin()->second;
}

// Pointers from symbol() and drawing() dangle after this; sounds and fonts already handed out live
// on with their holders.
void Library::clear() {
    m_symbols.clear();
    m_drawings.clear();
    m_sounds.clear();
    m_fonts.clear();
}

}  // namespace rt
