// Small ports for the tests of the routing and the links: a system port that records the
// links it admits, and a display port that records the cursor.
#pragma once
#include <string>
#include <vector>

#include "platform/DisplayPort.h"
#include "platform/LinkPolicy.h"
#include "platform/SystemPort.h"
#include "values/Image.h"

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
