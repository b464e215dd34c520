// Declarations of a screen's names: each one lands in the file's requirement table. Lookups
// and the inert stand-ins of names that are not there.
#include "ui/Layout.h"

#include <set>

#include "runtime/Report.h"
#include "runtime/SymbolDef.h"

namespace ui {

rt::DisplayObject* lookUp(const rt::MovieClip* root, const std::string& path) {
    if (!root) return nullptr;
    if (path.empty()) return const_cast<rt::MovieClip*>(root);
    return root->findByPath(path);
}

namespace {

// Whether the library puts a child of that name into the clip on any of its frames.
bool libraryPlaces(const rt::MovieClip& clip, const std::string& name) {
    const rt::SymbolDef* def = clip.symbol();
    if (!def) return false;
    for (const rt::ChildDef& c : def->children)
        if (c.instanceName == name) return true;
    return false;
}

// A path whose first missing step is a child the library gives its parent on another frame
// is only not there now; any other miss can never be mended by the timeline.
bool neverThere(const rt::MovieClip& root, const std::string& path, const rt::DisplayObject* found) {
    if (found) return true;   // there, but of another kind
    const rt::MovieClip* at = &root;
    size_t start = 0;
    while (true) {
        const size_t dot = path.find('.', start);
        const std::string step = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        const rt::DisplayObject* next = at->getChildByName(step);
        if (!next) return !libraryPlaces(*at, step);
        if (dot == std::string::npos) return false;
        at = dynamic_cast<const rt::MovieClip*>(next);
        if (!at) return true;
        start = dot + 1;
    }
}

}  // namespace

void sayIfNeverThere(const rt::MovieClip* root, const std::string& path, const rt::DisplayObject* found) {
    if (!root || !neverThere(*root, path, found)) return;
    static std::set<std::string> said;
    const std::string where = root->symbolName() + (path.empty() ? "" : "." + path);
    if (!said.insert(where).second) return;
    rt::report(found ? "'" + where + "' is not the kind of clip the game expects; it stands in as an inert clip"
                     : "'" + where + "' is not in the library; it stands in as an inert clip");
}


Layout::Layout(const char* symbol, const char* file, int line) : m_table(&rt::Requires::openTable(file, line, symbol)) {}

void Layout::declare(const std::string& path, bool mustBeClip, const Need& need) const {
    m_table->items.push_back(mustBeClip ? rt::needFrames(path, need.frames > 0 ? need.frames : 1) : rt::needChild(path));
    for (size_t i = 0; i < need.labelCount; ++i) m_table->items.push_back(rt::needLabel(path, need.labels[i]));
}

std::string familyPath(const std::string& pattern, int n) {
    size_t at = pattern.find("{}");
    if (at == std::string::npos) return pattern + std::to_string(n);
    return pattern.substr(0, at) + std::to_string(n) + pattern.substr(at + 2);
}

Part<rt::MovieClip> Layout::require(const char* path) const { return require(path, Need{}); }

Part<rt::MovieClip> Layout::require(const char* path, const Need& need) const {
    declare(path, *path != '\0' || need.frames > 0, need);
    return Part<rt::MovieClip>(path);
}

Part<rt::MovieClip> Layout::child(const char* path) const { return child(path, Need{}); }

Part<rt::MovieClip> Layout::child(const char* path, const Need& need) const {
    declare(path, true, need);
    return Part<rt::MovieClip>(path);
}

Part<BitmapButton> Layout::button(const char* path) const {
    declare(path, true, {});
    return Part<BitmapButton>(path);
}

Part<rt::DisplayObject> Layout::object(const char* path) const {
    declare(path, false, {});
    return Part<rt::DisplayObject>(path);
}

Part<rt::TextField> Layout::text(const char* path) const {
    declare(path, false, {});
    return Part<rt::TextField>(path);
}

Family<rt::MovieClip> Layout::family(const char* pattern, int first, int last) const {
    return family(pattern, first, last, Need{});
}

Family<rt::MovieClip> Layout::family(const char* pattern, int first, int last, const Need& need) const {
    for (int n = first; n <= last; ++n) declare(familyPath(pattern, n), true, need);
    return Family<rt::MovieClip>(pattern, first, last);
}

Family<BitmapButton> Layout::buttons(const char* pattern, int first, int last) const {
    for (int n = first; n <= last; ++n) declare(familyPath(pattern, n), true, {});
    return Family<BitmapButton>(pattern, first, last);
}

}  // namespace ui
