// Reachability over the compiled library, for the web build's download order.
#include "PageOrder.h"

#include "FixedScales.h"

#include <map>
#include <set>

namespace assetc {

// Walks the symbol graph depth-first from each requested symbol, carrying the scale at which each
// child is shown, and gathers page indexes into a set before turning them into file names. The
// record of pages already named outlives each walk, which keeps a later symbol from repeating one.
// Names are appended to the caller's list, so after a false return it may already hold those of
// earlier symbols.
bool pageOrder(const rt::LibraryFile& pack, const std::vector<std::string>& symbols, bool rest,
               std::vector<std::string>& pages, std::string& error) {
    std::map<std::string, const rt::SymbolDef*> byName;
    for (const rt::SymbolDef& s : pack.symbols) byName[s.name] = &s;
    // Art rasterised for a scale (NAME@SCALE) is what a clip shown at that scale draws.
    std::map<std::string, int> drawingPage;
    for (const rt::LibraryFile::DrawingEntry& d : pack.drawings) drawingPage[d.name] = d.page;
    // Prefers the raster made for this scale and falls back to the plain one; -1 means the drawing
    // has no page.
    auto pageOf = [&](const std::string& name, double scale) {
        if (scale > 0 && scale != 1)
            if (auto it = drawingPage.find(FixedScales::key(name, scale)); it != drawingPage.end()) return it->second;
        auto it = drawingPage.find(name);
        return it == drawingPage.end() ? -1 : it->second;
    };
    std::set<int> named;
    auto say = [&](int page) {
        if (page >= 0 && size_t(page) < pack.pages.size() && named.insert(page).second) pages.push_back(pack.pages[size_t(page)].file);
    };
    for (const std::string& first : symbols) {
        if (!byName.count(first)) {
            error = "the library has no symbol " + first;
            return false;
        }
        std::set<int> reached;
        // Keyed by scale too, since one symbol shown at 1 and at 0.5 can draw from different
        // pages.
        std::set<std::pair<std::string, double>> seen;
        bool text = false;
        std::vector<std::pair<const rt::SymbolDef*, double>> todo{{byName[first], 1.0}};  // with the scale shown at
        while (!todo.empty()) {
            auto [s, scale] = todo.back();
            todo.pop_back();
            if (!seen.insert({s->name, scale}).second) continue;
            for (const rt::ChildDef& c : s->children) {
                const double k = FixedScales::norm(scale * c.steadyScale());
                if (c.kind == rt::ChildKind::Symbol) {
                    if (auto it = byName.find(c.ref); it != byName.end()) todo.push_back({it->second, k});
                } else if (c.kind == rt::ChildKind::Drawing) {
                    if (int page = pageOf(c.ref, k); page >= 0) reached.insert(page);
                } else {
                    text = true;
                }
            }
        }
        // The walk notes only that text exists, not its size, so the glyphs of every strike count.
        if (text)
            for (const rt::LibraryFile::Strike& st : pack.strikes)
                for (const rt::LibraryFile::GlyphEntry& g : st.glyphs)
                    if (g.page >= 0) reached.insert(g.page);
        // The set yields ascending indexes, so one symbol's pages come in pack order.
        for (int page : reached) say(page);
    }
    if (rest)
        for (size_t i = 0; i < pack.pages.size(); ++i) say(int(i));
    return true;
}

}  // namespace assetc
