// Small fixture symbols for runtime tests, built in code.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/Library.h"
#include "runtime/Stage.h"
#include "runtime/SymbolDef.h"

namespace fixture {

inline rt::ChildDef place(std::string instance, std::string symbol, int first = 1, int last = 1, double x = 0, double y = 0) {
    rt::ChildDef c;
    c.kind = rt::ChildKind::Symbol;
    c.instanceName = std::move(instance);
    c.ref = std::move(symbol);
    c.firstFrame = first;
    c.lastFrame = last;
    rt::Keyframe k;
    k.frame = first;
    k.transform.x = x;
    k.transform.y = y;
    c.keyframes.push_back(k);
    return c;
}

// A drawing child showing a solid, fully opaque rectangle named `drawing` in the library.
inline rt::ChildDef draw(std::string drawing, int first = 1, int last = 1, double x = 0, double y = 0) {
    rt::ChildDef c = place("", std::move(drawing), first, last, x, y);
    c.kind = rt::ChildKind::Drawing;
    return c;
}

inline rt::SymbolDef symbol(std::string name, int frames, std::vector<rt::ChildDef> children = {},
                            std::map<std::string, int> labels = {}) {
    rt::SymbolDef d;
    d.name = std::move(name);
    d.totalFrames = frames;
    d.children = std::move(children);
    d.labels = std::move(labels);
    return d;
}

// Adds a drawing of a solid colour: `w` x `h` stage pixels with its top-left at (x, y).
inline void solidDrawing(rt::Library& lib, const std::string& name, double x, double y, int w, int h,
                         uint32_t color = 0xFF3366CC) {
    auto page = std::make_shared<rt::Image>(w, h, color);
    rt::Drawing d;
    d.name = name;
    d.page = page;
    d.srcWidth = w;
    d.srcHeight = h;
    d.placement = {x, y, double(w), double(h)};
    lib.addDrawing(d);
}

}  // namespace fixture
