// The desktop frame loop: events, fixed-rate ticks, and an orderly close.
#include "app/DesktopApp.h"

#include <locale.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/CommandLine.h"
#include "app/FixedStepClock.h"
#include "app/GameSession.h"
#include "app/RecordNotice.h"
#include "app/Paths.h"
#include "app/Settings.h"
#include "app/Shutdown.h"
#include "platform/FileStore.h"
#include "platform/desktop/DesktopSystem.h"
#include "platform/desktop/SdlAudio.h"
#include "platform/desktop/SdlWindow.h"
#include "runtime/Font.h"
#include "runtime/Report.h"
#include "runtime/Stage.h"

namespace {

// With NEST_MARK_START_UP set, the moments of the start-up on the system's monotonic clock,
// which a launcher reads too: bench/startup.sh measures the first frame from the exec.
struct StartUpMarks {
    bool on = std::getenv("NEST_MARK_START_UP") != nullptr;
    void mark(const char* what) const {
        if (!on) return;
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        std::printf("nestmum2: %s at %lld us\n", what, (long long)t.tv_sec * 1000000 + t.tv_nsec / 1000);
        std::fflush(stdout);
    }
};

// The game starts beside the window: the asset pack is read, the first screen built and its
// pages decoded on a thread of their own while SDL opens the display, which takes the longest.
// Until the window is there the game has no display; it draws nothing before its first tick.
bool startBesideTheWindow(GameSession& session, const CommandLine& cmd, rt::DesktopSystem& system, const StartUpMarks& marks,
                          std::string& error) {
    // SDL sets the process's locale for a moment while it opens the display (for the
    // keyboard's input method); the game's files are read in the C locale all the same.
    locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    if (c) uselocale(c);
    bool loaded = session.loadAssets(cmd.assetDir, &error);
    if (loaded) {
        marks.mark("assets read");
        system.setBytes(session.assetBytes());
        // A 2x atlas is composed at 2x, so the stage stays sharp when the window scales it up.
        if (auto font = session.stage().library().font("sans"); font && !font->strikes.empty())
            session.stage().compositor().setPixelScale(int(font->strikes.front().pixelScale));
        session.start();
        session.decodeFirstScreen();
        marks.mark("game started");
    }
    if (c) {
        uselocale(LC_GLOBAL_LOCALE);
        freelocale(c);
    }
    return loaded;
}

}  // namespace

int runDesktop(const CommandLine& cmd) {
    const StartUpMarks marks;
    marks.mark("main");
    std::string settingsFile = cmd.settingsFile.empty() ? Settings::defaultPath() : cmd.settingsFile;
    if (!settingsFile.empty()) GameSession::applySettings(settingsFile, !cmd.settingsFile.empty());

    // Declared in the order they may go: the session before the ports it holds, the sound
    // device before the display's SDL.
    std::unique_ptr<rt::SdlWindow> window;
    // No sound device: the game plays on silently.
    rt::SdlAudio audio([](const std::string& why) { rt::report("no sound: " + why); });
    rt::FileStore store(cmd.saveDir.empty() ? paths::userDataDir() : cmd.saveDir);
    rt::DesktopSystem system;
    rt::Platform platform;
    platform.audio = &audio;
    platform.store = &store;
    platform.system = &system;
    GameSession session(platform, cmd.seed);

    std::string assetError;
    std::future<bool> started = std::async(std::launch::async, [&] { return startBesideTheWindow(session, cmd, system, marks, assetError); });
    std::string error;
    const std::string title = "Welcome, Baby!";
    window = rt::SdlWindow::open(title, rt::Stage::Width, rt::Stage::Height, &error);
    if (!window) {
        started.wait();
        rt::report(error);
        return 1;
    }
    marks.mark("window open");
    if (!started.get()) {
        rt::report("cannot load the asset pack: " + assetError);
        return 1;
    }
    // From here on only this thread runs the game, beside the device's opening.
    audio.openInBackground({}, [&marks] { marks.mark("audio open"); });
    platform.display = window.get();
    session.stage().setPlatform(platform);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point began = Clock::now();
    auto nowMs = [began] { return std::chrono::duration<double, std::milli>(Clock::now() - began).count(); };
    FixedStepClock clock(1000.0 / rt::Stage::FrameRate);
    clock.restart(nowMs(), true);  // the first frame is drawn at once
    int shown = 0;
    bool presented = false;
    rt::Stage& stage = session.stage();
    // The console is no place for the player: what the save record has to say (a save that
    // cannot be written, so photos last only until the game closes) stands in the title.
    RecordNoticeWatch notices;
    auto sink = [&stage](rt::SdlWindow::PointerKind k, rt::Point p) {
        switch (k) {
        case rt::SdlWindow::PointerKind::Move: stage.pointerMove(p.x, p.y); break;
        case rt::SdlWindow::PointerKind::Down: stage.pointerDown(p.x, p.y); break;
        case rt::SdlWindow::PointerKind::Up: stage.pointerUp(p.x, p.y); break;
        }
    };
    while (true) {
        if (!window->pollEvents(sink, [&stage](rt::KeyPress k) { stage.keyDown(k); }) || system.exitRequested() || shutdown::requested()) break;
        bool done = false;
        for (int due = clock.ticksDue(nowMs()); due > 0; --due) {
            session.tick();
            if (std::optional<std::string> line = notices.changed(session.record()))
                window->setTitle(line->empty() ? title : title + " - " + *line);
            if (!presented) marks.mark("first frame presented");
            presented = true;
            if (cmd.frames > 0 && ++shown >= cmd.frames) { done = true; break; }
        }
        if (done) break;
        double wait = clock.msUntilNextTick();
        if (wait > 1) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(wait - 0.5));
    }
    session.close();  // flushes the save record before the window goes
    audio.finishOpening();  // no device: said before the program ends, however soon that is
    if (cmd.frames > 0) std::printf("nestmum2: showed %d frames through the %s renderer\n", shown, window->rendererName().c_str());
    return 0;
}
