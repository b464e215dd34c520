// The scale walk over the symbol tree, once per top-level symbol.
#include "FixedScales.h"

#include <cmath>
#include <cstdio>
#include <functional>

namespace assetc {

namespace {

struct Walk {
    std::map<std::string, const rt::SymbolDef*> byName;
    std::map<std::string, std::set<double>> symbolScales;                        // 0 stands for "changes"
    std::map<std::string, std::set<double>> drawingScales;
    std::set<std::pair<std::string, double>> seen;

    // Every symbol and drawing line reached from `name` shown at `scale` (0: not fixed).
    void visit(const std::string& name, double scale, const std::function<void(const rt::ChildDef&, double)>& onDrawing) {
        auto s = byName.find(name);
        if (s == byName.end() || !seen.insert({name, scale}).second) return;
        for (const rt::ChildDef& c : s->second->children) {
            const double k = FixedScales::norm(scale * c.steadyScale());  // as MovieClip multiplies it
            if (c.kind == rt::ChildKind::Drawing) onDrawing(c, k);
            else if (c.kind == rt::ChildKind::Symbol) visit(c.ref, k, onDrawing);
        }
    }
};

bool fixedOtherThanOne(const std::set<double>& scales) { return scales.size() == 1 && *scales.begin() > 0 && *scales.begin() != 1; }

}  // namespace

// Scales to nine places, so that one scale reached by two paths is one key.
double FixedScales::norm(double s) { return std::round(s * 1e9) / 1e9; }

std::string FixedScales::key(const std::string& drawing, double scale) {
    char b[32];
    std::snprintf(b, sizeof b, "@%.9g", scale);
    return drawing + b;
}

FixedScales findFixedScales(const std::vector<rt::SymbolDef>& symbols) {
    Walk w;
    std::set<std::string> placed;
    for (const rt::SymbolDef& s : symbols) {
        w.byName[s.name] = &s;
        for (const rt::ChildDef& c : s.children)
            if (c.kind == rt::ChildKind::Symbol) placed.insert(c.ref);
    }
    std::vector<std::string> roots;
    for (const rt::SymbolDef& s : symbols)
        if (!placed.count(s.name)) roots.push_back(s.name);

    // Every scale each symbol and each drawing line is shown at, over every path.
    for (const std::string& root : roots) {
        w.seen.clear();
        w.symbolScales[root].insert(1);
        std::function<void(const std::string&, double)> symbolsOf = [&](const std::string& name, double scale) {
            auto s = w.byName.find(name);
            if (s == w.byName.end() || !w.seen.insert({name, scale}).second) return;
            for (const rt::ChildDef& c : s->second->children) {
                const double k = FixedScales::norm(scale * c.steadyScale());
                if (c.kind == rt::ChildKind::Symbol) {
                    w.symbolScales[c.ref].insert(k);
                    symbolsOf(c.ref, k);
                } else if (c.kind == rt::ChildKind::Drawing) {
                    w.drawingScales[c.ref].insert(k);
                }
            }
        };
        symbolsOf(root, 1);
    }

    FixedScales out;
    // A symbol always shown at one scale: each drawing inside it at the scale it has there.
    for (auto& [name, scales] : w.symbolScales) {
        if (!fixedOtherThanOne(scales)) continue;
        w.seen.clear();
        w.visit(name, *scales.begin(), [&](const rt::ChildDef& c, double k) {
            if (k > 0 && k != 1) out.art[c.ref].insert(k);
        });
    }
    // A drawing always shown at one scale, wherever it is drawn.
    for (auto& [name, scales] : w.drawingScales)
        if (fixedOtherThanOne(scales)) out.art[name].insert(*scales.begin());

    // Who reaches which raster: an instance at a scale with a raster of its own draws that one.
    for (const std::string& root : roots) {
        w.seen.clear();
        w.visit(root, 1, [&](const rt::ChildDef& c, double k) {
            out.users[c.ref].insert(root);
            if (auto a = out.art.find(c.ref); a != out.art.end() && a->second.count(k)) out.users[FixedScales::key(c.ref, k)].insert(root);
        });
    }
    return out;
}

}  // namespace assetc
