// Declarations of a screen's names: each one lands in the file's requirement table.
#include "ui/Layout.h"

namespace ui {

Layout::Layout(std::string symbol, const char* file, int line)
    : m_table(&rt::Requires::openTable(file, line, std::move(symbol))) {}

void Layout::declare(const std::string& path, bool mustBeClip, const Need& need) const {
    m_table->items.push_back(mustBeClip ? rt::needFrames(path, need.frames > 0 ? need.frames : 1) : rt::needChild(path));
    for (const std::string& label : need.labels) m_table->items.push_back(rt::needLabel(path, label));
}

std::string familyPath(const std::string& pattern, int n) {
    size_t at = pattern.find("{}");
    if (at == std::string::npos) return pattern + std::to_string(n);
    return pattern.substr(0, at) + std::to_string(n) + pattern.substr(at + 2);
}

Part<rt::MovieClip> Layout::require(const std::string& path, const Need& need) const {
    declare(path, !path.empty() || need.frames > 0, need);
    return Part<rt::MovieClip>(path);
}

Part<rt::MovieClip> Layout::child(const std::string& path, const Need& need) const {
    declare(path, true, need);
    return Part<rt::MovieClip>(path);
}

Part<BitmapButton> Layout::button(const std::string& path) const {
    declare(path, true, {});
    return Part<BitmapButton>(path);
}

Part<rt::DisplayObject> Layout::object(const std::string& path) const {
    declare(path, false, {});
    return Part<rt::DisplayObject>(path);
}

Part<rt::TextField> Layout::text(const std::string& path) const {
    declare(path, false, {});
    return Part<rt::TextField>(path);
}

Family<rt::MovieClip> Layout::family(const std::string& pattern, int first, int last, const Need& need) const {
    for (int n = first; n <= last; ++n) declare(familyPath(pattern, n), true, need);
    return Family<rt::MovieClip>(pattern, first, last);
}

Family<BitmapButton> Layout::buttons(const std::string& pattern, int first, int last) const {
    for (int n = first; n <= last; ++n) declare(familyPath(pattern, n), true, {});
    return Family<BitmapButton>(pattern, first, last);
}

}  // namespace ui
