// Lookup tables of the asset library; nothing here loads files.
#include "runtime/Library.h"

namespace rt {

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
    if (sound) m_sounds[sound->name] = std::move(sound);
}

std::shared_ptr<const SoundData> Library::sound(const std::string& name) const {
    auto it = m_sounds.find(name);
    return it == m_sounds.end() ? nullptr : it->second;
}

std::vector<std::string> Library::soundNames() const {
    std::vector<std::string> out;
    for (auto& [name, _] : m_sounds) out.push_back(name);
    return out;
}

void Library::addFont(const std::string& name, std::shared_ptr<const Font> font) { m_fonts[name] = std::move(font); }

std::shared_ptr<const Font> Library::font(const std::string& name) const {
    auto it = m_fonts.find(name);
    if (it != m_fonts.end()) return it->second;
    return m_fonts.empty() ? nullptr : m_fonts.begin()->second;
}

void Library::clear() {
    m_symbols.clear();
    m_drawings.clear();
    m_sounds.clear();
    m_fonts.clear();
}

}  // namespace rt
