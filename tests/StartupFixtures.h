// Small ports and fixture symbols for the tests of the start-up screens, the routing and
// the task list: a system port that records links, a display port that records the cursor,
// and drawings made of solid pixels.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/DisplayPort.h"
#include "platform/LinkPolicy.h"
#include "platform/SystemPort.h"
#include "runtime/Drawing.h"
#include "runtime/Image.h"
#include "runtime/Library.h"
#include "runtime/SymbolDef.h"

struct RecordingSystem : rt::SystemPort {
    std::vector<std::string> links;
    std::string from = "file:///game/index.html";
    uint64_t loaded = 0, total = 0;
    bool exit = false;
    void openLink(const std::string& url) override {
        if (rt::LinkPolicy::admit(url)) links.push_back(url);
    }
    void requestExit() override { exit = true; }
    bool exitRequested() const override { return exit; }
    uint64_t loadedBytes() const override { return loaded; }
    uint64_t totalBytes() const override { return total; }
    std::string loaderUrl() const override { return from; }
};

struct RecordingDisplay : rt::DisplayPort {
    rt::Cursor cursor = rt::Cursor::Arrow;
    void present(const rt::Image&, const std::vector<rt::Rect>&) override {}
    void setCursor(rt::Cursor c) override { cursor = c; }
};

// A drawing of one colour covering a rectangle of the clip's own coordinates.
inline rt::Drawing solidDrawing(const std::string& name, rt::Rect at, uint32_t argb = 0xFF3080F0) {
    rt::Drawing d;
    d.name = name;
    auto page = std::make_shared<rt::Image>(int(at.width), int(at.height), argb);
    d.page = page;
    d.srcWidth = page->width;
    d.srcHeight = page->height;
    d.placement = at;
    return d;
}

inline rt::ChildDef drawingChild(const std::string& drawing, int first, int last, rt::Transform t = {}) {
    rt::ChildDef c;
    c.kind = rt::ChildKind::Drawing;
    c.ref = drawing;
    c.firstFrame = first;
    c.lastFrame = last;
    c.keyframes.push_back({first, t, false});
    return c;
}

inline rt::ChildDef symbolChild(const std::string& symbol, const std::string& instance, int first, int last,
                                rt::Transform t = {}) {
    rt::ChildDef c = drawingChild(symbol, first, last, t);
    c.kind = rt::ChildKind::Symbol;
    c.instanceName = instance;
    return c;
}
