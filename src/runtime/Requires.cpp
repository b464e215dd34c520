// The registry of requirement tables and their check against a library's symbols.
#include "runtime/Requires.h"

#include <deque>

#include "runtime/Library.h"

namespace rt {

namespace {
// A deque: tables grow at static initialisation while others are being declared, and a
// table that is being filled keeps its address.
std::deque<RequirementTable>& tables() {
    static std::deque<RequirementTable> t;
    return t;
}

// The symbol a child path leads to; `why` says where it stops. A path may end on a drawing
// or text child only for a Child requirement.
const SymbolDef* resolve(const Library& lib, const SymbolDef* at, const std::string& path, bool mustBeClip, std::string& why) {
    size_t start = 0;
    std::string walked;
    while (!path.empty() && start <= path.size()) {
        size_t dot = path.find('.', start);
        std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        const ChildDef* found = nullptr;
        for (const ChildDef& c : at->children)
            if (c.instanceName == part) { found = &c; break; }
        walked += (walked.empty() ? "" : ".") + part;
        if (!found) { why = "has no child '" + walked + "'"; return nullptr; }
        bool last = dot == std::string::npos;
        if (found->kind != ChildKind::Symbol) {
            if (last && !mustBeClip) return at;
            why = "'" + walked + "' is a " + (found->kind == ChildKind::Text ? "text field" : "drawing") + ", not a clip";
            return nullptr;
        }
        const SymbolDef* next = lib.symbol(found->ref);
        if (!next) { why = "'" + walked + "' places symbol '" + found->ref + "', which does not exist"; return nullptr; }
        at = next;
        if (last) break;
        start = dot + 1;
    }
    return at;
}
}  // namespace

Requires::Requires(const char* file, int line, std::string symbol, std::initializer_list<Requirement> items) {
    tables().push_back({std::move(symbol), std::vector<Requirement>(items), file ? file : "", line});
}

std::vector<RequirementTable> Requires::all() { return {tables().begin(), tables().end()}; }

RequirementTable& Requires::openTable(const char* file, int line, std::string symbol) {
    tables().push_back({std::move(symbol), {}, file ? file : "", line});
    return tables().back();
}

std::vector<std::string> Requires::check(const Library& lib, const std::vector<RequirementTable>& list) {
    std::vector<std::string> out;
    for (const RequirementTable& t : list) {
        std::string where = t.file + ":" + std::to_string(t.line) + ": symbol " + t.symbol + ": ";
        const SymbolDef* sym = lib.symbol(t.symbol);
        if (!sym) { out.push_back(where + "is not in the library"); continue; }
        for (const Requirement& r : t.items) {
            std::string why;
            const SymbolDef* target = resolve(lib, sym, r.path, r.kind != Requirement::Kind::Child, why);
            if (!target) { out.push_back(where + why); continue; }
            std::string of = r.path.empty() ? "" : "'" + r.path + "' ";
            if (r.kind == Requirement::Kind::Label && !target->labels.count(r.label))
                out.push_back(where + of + "has no label '" + r.label + "'");
            if (r.kind == Requirement::Kind::Frames && target->totalFrames < r.frames)
                out.push_back(where + of + "has " + std::to_string(target->totalFrames) + " frames, the code needs " + std::to_string(r.frames));
        }
    }
    return out;
}

}  // namespace rt
