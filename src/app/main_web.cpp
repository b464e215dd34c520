// Entry of the web build: the web back ends of every port, the wait for the boot files and
// the settings, the tick loop on the browser's animation frames (30 ticks a second whatever
// the display's refresh rate), the pause while the page is hidden, and the test hook.
//
// Sections: the application, the tick loop, the test hook, main.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <emscripten.h>
#include <emscripten/html5.h>
#include <nlohmann/json.hpp>

#include "app/FixedStepClock.h"
#include "app/GameSession.h"
#include "app/RecordNotice.h"
#include "app/Settings.h"
#include "app/StateDump.h"
#include "platform/Platform.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebDisplay.h"
#include "platform/web/WebPackStream.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebKeys.h"
#include "platform/web/WebPointer.h"
#include "platform/web/WebStore.h"
#include "platform/web/WebSystem.h"
#include "runtime/AssetPack.h"
#include "runtime/AtlasPages.h"
#include "runtime/LocalStore.h"
#include "runtime/Report.h"
#include "runtime/SoundBank.h"
#include "runtime/Stage.h"
#include "sound/SoundButton.h"
#include "sound/SoundGame.h"
#include "sound/SoundManager.h"

// Start-up milestones on the page's performance timeline, read by the web measurements.
EM_JS(void, nest_mark, (const char* name), { performance.mark(UTF8ToString(name)); });

namespace {

void mark(const char* name) { nest_mark(name); }

constexpr double TickMs = 1000.0 / rt::Stage::FrameRate;
constexpr double InstallBudgetMs = 6;  // of a frame's time, for streamed files going in


// ---- the application ----------------------------------------------------------------

class WebApp {
public:
    WebApp()
        : m_display(rt::Stage::Width, rt::Stage::Height),
          m_system(m_packs),
          m_pointer(rt::Stage::Width, rt::Stage::Height,
                    [this](web::PointerKind k, double x, double y) { pointer(k, x, y); },
                    [this] { m_audio.unlock(); }),
          m_keys([this](rt::KeyPress k) { key(k); }, [this] { keysAway(); }) {
        rt::setReportSink([this](const std::string& line) { heard(line); });
        m_page.onVisibility([this](bool hidden) { setHidden(hidden); });
        m_page.onLeave([this] { save(); });
        m_hidden = m_page.hidden();
    }

    void frame();
    bool debug() const { return m_page.debug(); }

    // The test hook.
    std::string dump();
    std::string pointerState() const;
    std::string sound(const std::string& command, const std::string& asset, double a, double b, double c, double d);
    void optionsChanged();                              // the page's options laid over the settings again
    void hold(bool on) { m_held = on; m_clock.skip(emscripten_get_now()); }
    void step(int ticks) {
        for (int i = 0; i < ticks && m_session; ++i) m_session->tick();
        showRecordNotice();
    }

private:
    bool start();
    bool installLibrary(GameSession& session);
    bool install(int pack);
    void applySettings(const std::string& siteText);
    std::string withOptions(const std::string& siteText) const;
    void installStreamedPacks();
    void runDueTicks();
    void pointer(web::PointerKind kind, double x, double y);
    void key(rt::KeyPress k);
    void keysAway();
    void setHidden(bool hidden);
    void save();
    void showRecordNotice();
    void heard(const std::string& line);
    void fail(const std::string& why);
    rt::Platform platform() { return {&m_display, &m_audio, &m_store, &m_system}; }

    web::WebPage m_page;
    web::WebPackStream m_packs;
    web::WebDisplay m_display;
    web::WebAudio m_audio;
    web::WebStore m_store{"Nestmum2SO"};
    web::WebSystem m_system;
    web::WebPointer m_pointer;
    web::WebKeys m_keys;
    std::unique_ptr<GameSession> m_pending;  // made, its library in, not started yet
    std::unique_ptr<GameSession> m_session;  // the game, once started
    std::string m_shownNotice;  // the record's notice already on the page
    std::string m_shownReport;  // the latest reported line on the page
    bool m_silent = false;      // the page says the game plays without sound
    FixedStepClock m_clock{TickMs};
    bool m_hidden = false, m_held = false, m_failed = false, m_closed = false;
};

void WebApp::fail(const std::string& why) {
    m_failed = true;
    m_page.showFailure("The game could not start (" + why + "). Please reload the page.");
}

// The seed: fixed by the address (seed=N) for reproducible runs, else from the clock.
uint64_t seedFromAddress(const std::string& href) {
    size_t at = href.find("seed=");
    if (at != std::string::npos && (at == 0 || href[at - 1] == '?' || href[at - 1] == '&')) {
        char* end = nullptr;
        unsigned long long n = std::strtoull(href.c_str() + at + 5, &end, 10);
        if (end != href.c_str() + at + 5) return n;
    }
    return uint64_t(std::time(nullptr)) ^ uint64_t(emscripten_get_now() * 1000.0);
}

// The boot files (the library and its atlas pages: what the loading screen draws) and the
// settings are in before the first tick, so the loading screen is whole from its first frame.
// The library goes in while the page is still asking whether this copy holds the save: the
// game starts, and opens its record, once it knows.
bool WebApp::start() {
    std::string failure = m_packs.failure();
    if (!failure.empty()) {
        fail(failure);
        return false;
    }
    if (!m_pending) {
        auto settings = m_page.settingsText();
        if (!settings || !m_packs.bootComplete()) return false;
        applySettings(*settings);
        m_pending = std::make_unique<GameSession>(platform(), seedFromAddress(m_system.loaderUrl()));
        mark("nest-boot-files");
        if (!installLibrary(*m_pending)) return false;
        mark("nest-library");
    }
    if (!m_store.claimSettled()) return false;
    m_session = std::move(m_pending);
    m_session->start();
    if (int sound = m_page.soundOption(); sound >= 0) SoundButton::setGameMuted(sound == 0);
    showRecordNotice();
    m_clock.restart(emscripten_get_now(), true);  // the first tick runs at once
    return true;
}

// The library names its atlas pages. Those of the loading screen have come with it;
// the others are left to come and draw nothing until they do (the loading screen never
// shows them, and waits for everything before it lets the game go on).
bool WebApp::installLibrary(GameSession& session) {
    int library = m_packs.indexOf("library.pack");
    if (library < 0) {
        fail("the page lists no library.pack");
        return false;
    }
    std::vector<uint8_t> bytes = m_packs.take(library);
    auto readPage = [this](const std::string& page) -> std::optional<std::vector<uint8_t>> {
        int i = m_packs.indexOf(page);
        if (i < 0) return std::nullopt;
        if (!m_packs.isBoot(i)) return std::vector<uint8_t>{};
        return m_packs.take(i);
    };
    std::string error;
    if (!rt::AssetPack::loadFromMemory(bytes, readPage, session.stage().library(), &error)) {
        fail(error);
        return false;
    }
    // Pages the browser has decoded already are resident from the start.
    for (int i = 0; i < m_packs.count(); ++i) {
        if (!m_packs.isBoot(i)) continue;
        if (rt::Image pixels; m_packs.takeDecoded(i, pixels)) rt::AtlasPages::supplyDecoded(m_packs.url(i), std::move(pixels));
        m_packs.markInstalled(i);
    }
    return true;
}

// A streamed file goes into the library between two ticks: an atlas page to the art that
// waits for it, the sound bank into the library's sounds.
bool WebApp::install(int i) {
    const std::string name = m_packs.url(i);
    std::vector<uint8_t> bytes = m_packs.take(i);
    std::string error;
    if (rt::SoundBank::isSoundBank(bytes.data(), bytes.size())) {
        // A damaged bank costs the sound, not the game: said once, and play goes on silently.
        if (!rt::SoundBank::loadBytes(bytes.data(), bytes.size(), m_session->stage().library(), &error)) {
            rt::report("playing without sound: " + name + ": " + error);
            SoundGame::playWithoutLibrary();
            m_silent = true;
            m_page.showStatus("The game plays without sound: its sound file is damaged (" + name + ": " + error + ").");
        }
    } else if (!rt::AtlasPages::supply(name, std::move(bytes))) {
        fail(name + ": not the atlas page the library names");
        return false;
    }
    m_packs.markInstalled(i);
    return true;
}

// The settings go through the same reader as the desktop's file, laid down in the
// program's memory file system.
void WebApp::optionsChanged() {
    if (auto settings = m_page.settingsText()) applySettings(*settings);
}

// The page's options dialog keeps its choices in the browser; those the game knows as
// settings are laid over the site's file.
std::string WebApp::withOptions(const std::string& siteText) const {
    nlohmann::json site = nlohmann::json::parse(siteText.empty() ? "{}" : siteText, nullptr, false);
    nlohmann::json options = nlohmann::json::parse(m_page.optionsText(), nullptr, false);
    if (!site.is_object() || !options.is_object()) return siteText;
    const nlohmann::json known = Settings::defaultsJson();
    for (const char* key : {"holdFreeDrag", "grownUpGate"})
        if (options.contains(key) && options[key].is_boolean() && known.contains(key)) site[key] = options[key];
    return site.dump();
}

void WebApp::applySettings(const std::string& siteText) {
    std::string said;
    Settings::setActive(Settings::fromText(withOptions(siteText), said));
    rt::reportEachLine(said, "settings.json: ");  // named as the desktop names its settings file
}

// Packs that finish streaming go into the library between ticks; only then do their bytes
// count as loaded, which is what lets the loading screen go on. A sound bank takes a while
// to check, so a frame installs what fits in a few milliseconds (at least one) and leaves
// the rest to the next: the loading screen keeps moving while they go in.
void WebApp::installStreamedPacks() {
    std::string failure = m_packs.failure();
    if (!failure.empty()) {
        fail(failure);
        return;
    }
    const double until = emscripten_get_now() + InstallBudgetMs;
    for (int i = 0; i < m_packs.count(); ++i) {
        if (m_packs.isBoot(i) || !m_packs.isComplete(i) || m_packs.isInstalled(i)) continue;
        if (!install(i)) return;
        if (emscripten_get_now() >= until) return;
    }
}

// A release is kept even while the page is away (a phone turned upright mid-drag, a tab
// left with the button down): dropped, the press it ends would still be held on return.
void WebApp::pointer(web::PointerKind kind, double x, double y) {
    if (!m_session || (m_hidden && kind != web::PointerKind::Up)) return;
    rt::Stage& stage = m_session->stage();
    switch (kind) {
    case web::PointerKind::Move: stage.pointerMove(x, y); break;
    case web::PointerKind::Down: stage.pointerDown(x, y); break;
    case web::PointerKind::Up: stage.pointerUp(x, y); break;
    }
}

// Hidden: no ticks and no sound. Shown again: the game goes on from the tick it was on,
// without making up for the time away. Hiding is also the last moment a phone gives.
void WebApp::key(rt::KeyPress k) {
    if (m_session && !m_hidden) m_session->stage().keyDown(k);
}

void WebApp::keysAway() {
    if (m_session) m_session->stage().keysAway();
}

void WebApp::setHidden(bool hidden) {
    if (hidden == m_hidden) return;
    m_hidden = hidden;
    m_audio.setPaused(hidden);
    m_clock.restart(emscripten_get_now(), false);
    if (hidden) save();
}

void WebApp::save() {
    if (m_session && m_session->record()) m_session->record()->flush();
    showRecordNotice();
}

// What the record has to tell the player (a damaged save, and where its bytes are; a save
// that could not be written) goes on the page: the console is no place for the player. Once
// a write succeeds again, its notice goes.
void WebApp::showRecordNotice() {
    rt::LocalStore* record = m_session ? m_session->record() : nullptr;
    if (!record) return;
    std::string notice = record->notice();
    if (notice == m_shownNotice) return;
    if (!m_shownNotice.empty()) {
        m_page.clearStatus(recordNoticeLine(m_shownNotice));
        // The record says its faults on the report channel too: gone from the record, they
        // go from the strip.
        if (!m_shownReport.empty() && m_shownNotice.find(m_shownReport) != std::string::npos)
            m_page.clearStatus(m_shownReport);
    }
    m_shownNotice = std::move(notice);
    if (!m_shownNotice.empty()) m_page.showStatus(recordNoticeLine(m_shownNotice));
}

// Every reported line goes to the console as on the desktop, and the latest one to the notice
// strip, where the player looks: one line, however many come, so the strip never floods. What
// the page itself tells the player there (the record's trouble, a game without sound) says
// more than the lines that follow from it, and keeps the strip while it holds.
void WebApp::heard(const std::string& line) {
    rt::reportToStderr(line);
    if (m_silent || !m_shownNotice.empty()) return;
    m_shownReport = line;
    m_page.showReport(line);
}

// ---- the tick loop ------------------------------------------------------------------

void WebApp::frame() {
    if (m_failed || m_closed) return;
    const bool starting = !m_session;
    if (starting && !start()) return;
    if (m_failed) return;
    runDueTicks();
    // Streamed files go in after the frame's ticks, and not at all in the frame that
    // starts the game: its first picture reaches the screen before any of that work.
    if (!starting && !m_failed && !m_closed && !m_packs.allInstalled()) installStreamedPacks();
}

void WebApp::runDueTicks() {
    double now = emscripten_get_now();
    if (m_system.exitRequested()) {
        // A page cannot close itself: the game ends, its record written, and says so.
        m_session->close();
        m_audio.stopAll();
        m_closed = true;
        m_page.showNotice("The game has ended. Reload the page to play again.");
        return;
    }
    if (m_hidden || m_held) {
        m_clock.skip(now);
        return;
    }
    for (int due = m_clock.ticksDue(now); due > 0 && !m_system.exitRequested(); --due) m_session->tick();
    showRecordNotice();
}

// ---- the test hook ------------------------------------------------------------------

// The headless runner's dump, so that browser tests read the game the same way, and the
// byte counts of the download.
std::string WebApp::dump() {
    if (!m_session) return "null";
    nlohmann::json d = StateDump::dump(*m_session, m_system.links());
    d["loaded"] = m_system.loadedBytes();
    d["total"] = m_system.totalBytes();
    return d.dump();
}

std::string WebApp::pointerState() const {
    if (!m_session) return "null";
    rt::Stage& stage = m_session->stage();
    rt::Point p = stage.pointer();
    return nlohmann::json{{"x", p.x}, {"y", p.y}, {"down", stage.pointerIsDown()}}.dump();
}

// The audio port driven directly, for tests of the port on the page's real audio:
// "start" (asset, start ms, plays, volume, pan) gives the voice; "query" (voice) gives
// playing and position; "stop" (voice); "ended" takes the end notices (hold the game first,
// or its ticks take them).
std::string WebApp::sound(const std::string& command, const std::string& asset, double a, double b, double c, double d) {
    if (!m_session) return "null";
    if (command == "start") {
        auto data = m_session->stage().library().sound(asset);
        if (!data) return "null";
        return nlohmann::json{{"voice", m_audio.start(data, a, int(b), c, d)}, {"lengthMs", data->lengthMs()}}.dump();
    }
    auto voice = rt::VoiceId(a);
    if (command == "query") return nlohmann::json{{"playing", m_audio.isPlaying(voice)}, {"positionMs", m_audio.positionMs(voice)}}.dump();
    if (command == "stop") m_audio.stop(voice);
    if (command == "ended") return nlohmann::json(m_audio.takeEnded()).dump();
    return "null";
}

WebApp* g_app = nullptr;
bool g_debug = false;

}  // namespace

// The page's options dialog: its choices reach the running game here, with no debug switch.
extern "C" {
EMSCRIPTEN_KEEPALIVE void nest_options_changed() {
    if (g_app) g_app->optionsChanged();
}
EMSCRIPTEN_KEEPALIVE void nest_set_sound(int on) { SoundButton::setGameMuted(on == 0); }
EMSCRIPTEN_KEEPALIVE int nest_sound_on() { return SoundGame::isMuted ? 0 : 1; }
}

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
EMSCRIPTEN_KEEPALIVE const char* nest_debug_sound(const char* command, const char* asset, double a, double b, double c,
                                                  double d) {
    static std::string text;
    text = g_debug && g_app ? g_app->sound(command, asset, a, b, c, d) : "null";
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
    mark("nest-main");
    static WebApp app;
    g_app = &app;
    g_debug = app.debug();
    SoundManager::journalEnabled = g_debug;  // the dump lists the sounds only for tests
    // The browser's animation frames straight, not emscripten's main loop, whose library was
    // nearly a third of the module's script.
    emscripten_request_animation_frame_loop([](double, void*) -> EM_BOOL {
        g_app->frame();
        return EM_TRUE;
    }, nullptr);
    return 0;
}
