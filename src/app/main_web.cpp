// Entry of the web build: the web back ends of every port, the wait for the boot packs and
// the settings, the tick loop on the browser's animation frames (30 ticks a second whatever
// the display's refresh rate), the pause while the page is hidden, and the test hook.
//
// Sections: the application, the tick loop, the test hook, main.
#include <cstdio>
#include <memory>
#include <string>

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include "platform/Platform.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebDisplay.h"
#include "platform/web/WebPackStream.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebPointer.h"
#include "platform/web/WebStore.h"
#include "platform/web/WebSystem.h"
#include "runtime/DisplayObject.h"
#include "runtime/MovieClip.h"
#include "runtime/Stage.h"

namespace {

constexpr double TickMs = 1000.0 / rt::Stage::FrameRate;
constexpr double MaxCatchUpMs = 8 * TickMs;   // after a stall the game slows down rather than racing

// ---- the application ----------------------------------------------------------------

class WebApp {
public:
    WebApp()
        : m_display(rt::Stage::Width, rt::Stage::Height),
          m_system(m_packs),
          m_pointer(rt::Stage::Width, rt::Stage::Height,
                    [this](web::PointerKind k, double x, double y) { pointer(k, x, y); },
                    [this] { m_audio.unlock(); }) {
        m_page.onVisibility([this](bool hidden) { setHidden(hidden); });
        m_page.onLeave([this] { save(); });
        m_hidden = m_page.hidden();
    }

    void frame();
    std::string dump() const;
    void hold(bool on) { m_held = on; m_last = emscripten_get_now(); }
    void step(int ticks) {
        for (int i = 0; i < ticks && m_stage; ++i) m_stage->runFrame();
    }
    bool debug() const { return m_page.debug(); }
    std::string pointerState() const {
        if (!m_stage) return "null";
        rt::Point p = m_stage->pointer();
        return nlohmann::json{{"x", p.x}, {"y", p.y}, {"down", m_stage->pointerIsDown()}}.dump();
    }
    const web::WebAudio& audio() const { return m_audio; }

private:
    bool start();
    void installStreamedPacks();
    void pointer(web::PointerKind kind, double x, double y);
    void setHidden(bool hidden);
    void save();
    rt::Platform platform() { return {&m_display, &m_audio, &m_store, &m_system}; }

    web::WebPage m_page;
    web::WebPackStream m_packs;
    web::WebDisplay m_display;
    web::WebAudio m_audio;
    web::WebStore m_store;
    web::WebSystem m_system;
    web::WebPointer m_pointer;
    std::unique_ptr<rt::Stage> m_stage;
    std::string m_settings;
    double m_last = 0, m_owed = 0;
    bool m_hidden = false, m_held = false, m_failed = false;
};

// The boot packs hold what the first window draws; they and the settings are in before the
// first tick, so the loading screen is complete from its first frame.
bool WebApp::start() {
    std::string failure = m_packs.failure();
    if (!failure.empty()) {
        m_failed = true;
        m_page.showFailure("The game could not be loaded (" + failure + "). Please reload the page.");
        return false;
    }
    auto settings = m_page.settingsText();
    if (!settings || !m_packs.bootComplete()) return false;
    m_settings = *settings;
    m_stage = std::make_unique<rt::Stage>(platform());
    for (int i = 0; i < m_packs.count(); ++i)
        if (m_packs.isBoot(i)) {
            std::vector<uint8_t> bytes = m_packs.take(i);
            (void)bytes;  // the pack loader takes these once it lands
            m_packs.markInstalled(i);
        }
    m_last = emscripten_get_now();
    m_owed = TickMs;  // the first tick runs at once
    return true;
}

// Packs that finish streaming go into the library between ticks; only then do their bytes
// count as loaded, which is what lets the loading screen go on.
void WebApp::installStreamedPacks() {
    for (int i = 0; i < m_packs.count(); ++i)
        if (!m_packs.isBoot(i) && m_packs.isComplete(i)) {
            std::vector<uint8_t> bytes = m_packs.take(i);
            (void)bytes;
            m_packs.markInstalled(i);
        }
}

void WebApp::pointer(web::PointerKind kind, double x, double y) {
    if (!m_stage || m_hidden) return;
    switch (kind) {
    case web::PointerKind::Move: m_stage->pointerMove(x, y); break;
    case web::PointerKind::Down: m_stage->pointerDown(x, y); break;
    case web::PointerKind::Up: m_stage->pointerUp(x, y); break;
    }
}

// Hidden: no ticks and no sound. Shown again: the game goes on from the tick it was on,
// without making up for the time away.
void WebApp::setHidden(bool hidden) {
    if (hidden == m_hidden) return;
    m_hidden = hidden;
    m_audio.setPaused(hidden);
    m_last = emscripten_get_now();
    m_owed = 0;
    if (hidden) save();
}

void WebApp::save() {}

// ---- the tick loop ------------------------------------------------------------------

void WebApp::frame() {
    if (m_failed) return;
    if (!m_stage && !start()) return;
    if (!m_packs.allInstalled()) installStreamedPacks();
    double now = emscripten_get_now();
    if (m_hidden || m_held || m_system.exitRequested()) {
        m_last = now;
        return;
    }
    m_owed += now - m_last;
    m_last = now;
    if (m_owed > MaxCatchUpMs) m_owed = MaxCatchUpMs;
    while (m_owed >= TickMs) {
        m_owed -= TickMs;
        m_stage->runFrame();
    }
}

// ---- the test hook ------------------------------------------------------------------

nlohmann::json node(const rt::DisplayObject& o) {
    rt::Rect b = o.stageBounds();
    nlohmann::json j = {{"name", o.name()}, {"visible", o.visible()}, {"alpha", o.alpha()}, {"x", o.x()}, {"y", o.y()},
                        {"bounds", {b.x, b.y, b.width, b.height}}, {"mouseEnabled", o.mouseEnabled()}};
    if (auto* clip = dynamic_cast<const rt::MovieClip*>(&o)) {
        j["symbol"] = clip->symbolName();
        j["frame"] = clip->currentFrame();
        j["label"] = clip->currentLabel();
        j["totalFrames"] = clip->totalFrames();
        j["mouseChildren"] = clip->mouseChildren();
        nlohmann::json children = nlohmann::json::array();
        for (int i = 0; i < clip->numChildren(); ++i) children.push_back(node(*clip->getChildAt(i)));
        j["children"] = children;
    }
    return j;
}

std::string WebApp::dump() const {
    if (!m_stage) return "null";
    nlohmann::json windows = nlohmann::json::array();
    for (int i = 0; i < m_stage->root().numChildren(); ++i) {
        const rt::DisplayObject* w = m_stage->root().getChildAt(i);
        windows.push_back({{"name", w->name()}, {"tree", node(*w)}});
    }
    return nlohmann::json{{"tick", m_stage->tickCount()}, {"state", ""}, {"windows", windows}}.dump();
}

WebApp* g_app = nullptr;
bool g_debug = false;

}  // namespace

// Reachable from the page only when its address carries the debug switch: the page script
// hands these to tests then, and they answer nothing otherwise.
extern "C" {
EMSCRIPTEN_KEEPALIVE const char* nest_debug_dump() {
    static std::string text;
    text = g_debug && g_app ? g_app->dump() : "null";
    return text.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* nest_debug_pointer() {
    static std::string text;
    text = g_debug && g_app ? g_app->pointerState() : "null";
    return text.c_str();
}
EMSCRIPTEN_KEEPALIVE void nest_debug_hold(int on) {
    if (g_debug && g_app) g_app->hold(on != 0);
}
EMSCRIPTEN_KEEPALIVE void nest_debug_step(int ticks) {
    if (g_debug && g_app) g_app->step(ticks);
}
}

// ---- main ---------------------------------------------------------------------------

int main() {
    static WebApp app;
    g_app = &app;
    g_debug = app.debug();
    emscripten_set_main_loop([] { g_app->frame(); }, 0, false);
    return 0;
}
