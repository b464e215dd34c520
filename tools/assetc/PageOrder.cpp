// Reachability over the compiled library, for the web build's download order.
#include "PageOrder.h"

#include <map>
#include <set>

namespace assetc {

bool pageOrder(const rt::LibraryFile& pack, const std::vector<std::string>& symbols, bool rest,
               std::vector<std::string>& pages, std::string& error) {
    std::map<std::string, const rt::SymbolDef*> byName;
    for (const rt::SymbolDef& s : pack.symbols) byName[s.name] = &s;
    std::map<std::string, int> drawingPage;
    for (const rt::LibraryFile::DrawingEntry& d : pack.drawings) drawingPage[d.name] = d.page;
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
        std::set<std::string> seen;
        bool text = false;
        std::vector<const rt::SymbolDef*> todo{byName[first]};
        while (!todo.empty()) {
            const rt::SymbolDef* s = todo.back();
            todo.pop_back();
            if (!seen.insert(s->name).second) continue;
            for (const rt::ChildDef& c : s->children) {
                if (c.kind == rt::ChildKind::Symbol) {
                    if (auto it = byName.find(c.ref); it != byName.end()) todo.push_back(it->second);
                } else if (c.kind == rt::ChildKind::Drawing) {
                    if (auto it = drawingPage.find(c.ref); it != drawingPage.end() && it->second >= 0) reached.insert(it->second);
                } else {
                    text = true;
                }
            }
        }
        if (text)
            for (const rt::LibraryFile::Strike& st : pack.strikes)
                for (const rt::LibraryFile::GlyphEntry& g : st.glyphs)
                    if (g.page >= 0) reached.insert(g.page);
        for (int page : reached) say(page);
    }
    if (rest)
        for (size_t i = 0; i < pack.pages.size(); ++i) say(int(i));
    return true;
}

}  // namespace assetc
