// The desktop window: the stage letterboxed into any window size with pointer positions
// mapped back onto the stage, and the whole program started under a virtual X display,
// showing frames and quitting cleanly.
#ifdef NEST_HAS_DESKTOP
#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "TakeReports.h"
#include "platform/LinkPolicy.h"
#include "platform/desktop/DesktopSystem.h"
#include "platform/desktop/FrameScaler.h"
#include "platform/desktop/SdlWindow.h"

extern char** environ;

TEST(DesktopWindow, LetterboxesTheStageAndMapsThePointerBack) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    auto win = rt::SdlWindow::open("test", 800, 600, &error);
    if (!win) GTEST_SKIP() << "no SDL video: " << error;
    struct Case { int w, h; int x, y, dw, dh; };
    const Case cases[] = {
        {800, 600, 0, 0, 800, 600},      // 1:1
        {1600, 600, 400, 0, 800, 600},   // bars left and right
        {800, 1000, 0, 200, 800, 600},   // bars above and below
        {1200, 900, 0, 0, 1200, 900},    // scaled up to fit
        {400, 400, 0, 50, 400, 300},     // scaled down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SDL_SetWindowSize(SDL_GetWindowFromID(1), c.w, c.h);
        SDL_Event resized{};
        resized.type = SDL_WINDOWEVENT;
        resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        SDL_PushEvent(&resized);
        std::vector<std::pair<rt::SdlWindow::PointerKind, rt::Point>> got;
        ASSERT_TRUE(win->pollEvents([&](rt::SdlWindow::PointerKind k, rt::Point p) { got.emplace_back(k, p); }));
        int x, y, w, h;
        win->stageRectInPixels(x, y, w, h);
        EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({c.x, c.y, c.dw, c.dh}));
        rt::Point mid = win->toStage(c.x + c.dw / 2.0, c.y + c.dh / 2.0);
        EXPECT_NEAR(mid.x, 400, 1e-9);
        EXPECT_NEAR(mid.y, 300, 1e-9);
        rt::Point corner = win->toStage(c.x, c.y);
        EXPECT_NEAR(corner.x, 0, 1e-9);
        EXPECT_NEAR(corner.y, 0, 1e-9);
        rt::Point outside = win->toStage(-50, c.h + 50);  // on a bar: clamped to the stage's edge
        EXPECT_NEAR(outside.x, 0, 1e-9);
        EXPECT_LT(outside.y, 600);
        EXPECT_GT(outside.y, 599);
    }
    // A click arrives as a move to the spot, then the press.
    SDL_SetWindowSize(SDL_GetWindowFromID(1), 1600, 600);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    SDL_PushEvent(&e);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 500;
    press.button.y = 60;
    SDL_PushEvent(&press);
    std::vector<std::pair<rt::SdlWindow::PointerKind, rt::Point>> got;
    win->pollEvents([&](rt::SdlWindow::PointerKind k, rt::Point p) { got.emplace_back(k, p); });
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].first, rt::SdlWindow::PointerKind::Move);
    EXPECT_EQ(got[1].first, rt::SdlWindow::PointerKind::Down);
    EXPECT_NEAR(got[1].second.x, 100, 1e-9);
    EXPECT_NEAR(got[1].second.y, 60, 1e-9);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(win->pollEvents(nullptr));
}

// A frame of random opaque pixels, so that every tap of the filter shows.
static rt::Image noise(int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    rt::Image img(w, h);
    for (uint32_t& p : img.pixels) p = 0xff000000u | (rng() & 0xffffffu);
    return img;
}

static std::vector<uint32_t> scaledWhole(const rt::Image& frame, int dw, int dh) {
    rt::FrameScaler scaler;
    scaler.resize(frame.width, frame.height, dw, dh);
    std::vector<uint32_t> out(size_t(dw) * size_t(dh), 0);
    scaler.scale(frame.pixels.data(), frame.width, out.data(), dw, {0, 0, dw, dh});
    return out;
}

// Scaling follows the frame at pixel centres, up and down, within two units per channel (the
// share of each tap is kept in 256ths and each of the two mixes is rounded); at 1:1 it is an
// exact copy.
TEST(FrameScaler, FollowsTheFrameWithPixelCentresAligned) {
    struct Case { int sw, sh, dw, dh; };
    const Case cases[] = {{800, 600, 1440, 1080}, {800, 600, 1920, 1440}, {37, 23, 101, 59}, {64, 48, 32, 24},
                          {1600, 1200, 1440, 1080}, {5, 3, 5, 3}, {1, 1, 7, 4}, {9, 7, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sw) + "x" + std::to_string(c.sh) + " to " + std::to_string(c.dw) + "x" + std::to_string(c.dh));
        const rt::Image src = noise(c.sw, c.sh, unsigned(c.dw * 7 + c.sh));
        const std::vector<uint32_t> out = scaledWhole(src, c.dw, c.dh);
        int worst = 0;
        for (int y = 0; y < c.dh; ++y)
            for (int x = 0; x < c.dw; ++x) {
                const double fx = std::clamp((x + 0.5) * c.sw / c.dw - 0.5, 0.0, c.sw - 1.0);
                const double fy = std::clamp((y + 0.5) * c.sh / c.dh - 0.5, 0.0, c.sh - 1.0);
                const int x0 = int(fx), y0 = int(fy), x1 = std::min(x0 + 1, c.sw - 1), y1 = std::min(y0 + 1, c.sh - 1);
                const double ax = fx - x0, ay = fy - y0;
                const uint32_t got = out[size_t(y) * size_t(c.dw) + size_t(x)];
                ASSERT_EQ(got >> 24, 0xffu);
                for (int shift = 0; shift < 24; shift += 8) {
                    auto ch = [&](int px, int py) { return double((src.pixel(px, py) >> shift) & 255); };
                    const double want = (ch(x0, y0) * (1 - ax) + ch(x1, y0) * ax) * (1 - ay) + (ch(x0, y1) * (1 - ax) + ch(x1, y1) * ax) * ay;
                    worst = std::max(worst, int(std::lround(std::abs(double((got >> shift) & 255) - want))));
                }
                if (c.sw == c.dw && c.sh == c.dh) {
                    ASSERT_EQ(got, src.pixel(x, y));
                }
            }
        EXPECT_LE(worst, 2);
    }
}

// Scaling only the window pixels a change reaches leaves exactly the picture a whole
// re-scale of the new frame gives: no seam at the edges of the changed parts.
TEST(FrameScaler, ScalingOnlyTheChangedPartsEqualsAWholeRescale) {
    struct Case { int sw, sh, dw, dh; };
    const Case cases[] = {{800, 600, 1440, 1080}, {800, 600, 1920, 1440}, {800, 600, 1000, 750}, {800, 600, 333, 250},
                          {1600, 1200, 1440, 1080}, {800, 600, 800, 600}};
    std::mt19937 rng(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dw) + "x" + std::to_string(c.dh));
        const rt::Image before = noise(c.sw, c.sh, 1);
        rt::Image after = before;
        std::vector<rt::Rect> changed;
        for (int i = 0; i < 12; ++i) {
            // Odd places and sizes, one pixel wide among them, and one at each edge.
            int w = 1 + int(rng() % 90), h = 1 + int(rng() % 70);
            int x = i == 0 ? 0 : i == 1 ? c.sw - w : int(rng() % unsigned(c.sw - w));
            int y = i == 0 ? 0 : i == 1 ? c.sh - h : int(rng() % unsigned(c.sh - h));
            for (int yy = y; yy < y + h; ++yy)
                for (int xx = x; xx < x + w; ++xx) after.pixels[size_t(yy) * size_t(c.sw) + size_t(xx)] = 0xff000000u | (rng() & 0xffffffu);
            changed.push_back({double(x), double(y), double(w), double(h)});
        }
        std::vector<uint32_t> shown = scaledWhole(before, c.dw, c.dh);
        rt::FrameScaler scaler;
        scaler.resize(c.sw, c.sh, c.dw, c.dh);
        for (const rt::Rect& r : changed) scaler.scale(after.pixels.data(), c.sw, shown.data(), c.dw, scaler.affected(r));
        const std::vector<uint32_t> fresh = scaledWhole(after, c.dw, c.dh);
        size_t wrong = 0;
        for (size_t i = 0; i < fresh.size(); ++i) wrong += shown[i] != fresh[i];
        EXPECT_EQ(wrong, 0u);
    }
}

// What the window shows, read back from its framebuffer, is the current frame scaled whole
// into the letterbox with black bars, after changed parts, a resize and a frame that did not
// change; a frame with nothing new shows nothing, and the window's own requests still paint.
TEST(DesktopWindow, AScaledWindowShowsTheFrameAndOnlyWhatChanged) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    unsetenv("SDL_RENDER_DRIVER");
    std::string error;
    auto win = rt::SdlWindow::open("test", 800, 600, &error);
    if (!win) GTEST_SKIP() << "no SDL video: " << error;
    ASSERT_EQ(win->rendererName(), "framebuffer");
    SDL_Window* sdl = SDL_GetWindowFromID(1);
    auto resize = [&](int w, int h) {
        SDL_SetWindowSize(sdl, w, h);
        win->pollEvents(nullptr);
    };
    auto expectShows = [&](const rt::Image& frame) {
        SDL_Surface* s = SDL_GetWindowSurface(sdl);
        ASSERT_TRUE(s);
        int x, y, w, h;
        win->stageRectInPixels(x, y, w, h);
        const std::vector<uint32_t> want = scaledWhole(frame, w, h);
        size_t wrong = 0;
        for (int py = 0; py < s->h; ++py)
            for (int px = 0; px < s->w; ++px) {
                const uint32_t got = static_cast<const uint32_t*>(s->pixels)[size_t(py) * size_t(s->pitch / 4) + size_t(px)] & 0xffffffu;
                const bool inside = px >= x && py >= y && px < x + w && py < y + h;
                wrong += got != (inside ? want[size_t(py - y) * size_t(w) + size_t(px - x)] & 0xffffffu : 0u);
            }
        EXPECT_EQ(wrong, 0u);
    };
    resize(1440, 1000);  // bars above and below
    const rt::Image a = noise(800, 600, 3);
    win->present(a, {});
    expectShows(a);
    rt::Image b = a;
    for (int y = 100; y < 140; ++y)
        for (int x = 333; x < 395; ++x) b.pixels[size_t(y) * 800 + size_t(x)] = 0xff102030u + uint32_t(x * y);
    const int paints = win->paints(), shows = win->shows();
    win->present(b, {{333, 100, 62, 40}});
    EXPECT_EQ(win->paints(), paints) << "a small change is not a whole paint";
    EXPECT_EQ(win->shows(), shows + 1);
    expectShows(b);
    win->present(b, {});
    EXPECT_EQ(win->shows(), shows + 1) << "a frame with nothing new is not shown again";
    resize(1000, 1200);  // bars left and right, another scale
    EXPECT_EQ(win->paints(), paints + 1);
    expectShows(b);
    struct Ask { Uint8 event; bool paint; };
    for (Ask ask : {Ask{SDL_WINDOWEVENT_EXPOSED, false}, Ask{SDL_WINDOWEVENT_RESTORED, true}, Ask{SDL_WINDOWEVENT_SHOWN, true}}) {
        SCOPED_TRACE(int(ask.event));
        const int p = win->paints(), n = win->shows();
        for (int twice = 0; twice < 2; ++twice) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = ask.event;
            e.window.windowID = SDL_GetWindowID(sdl);
            SDL_PushEvent(&e);
        }
        win->pollEvents(nullptr);
        EXPECT_EQ(win->shows(), n + 1) << "two requests, one showing";
        EXPECT_EQ(win->paints(), p + (ask.paint ? 1 : 0));
        win->pollEvents(nullptr);
        EXPECT_EQ(win->shows(), n + 1);
    }
    expectShows(b);
}

// A renderer the player names draws instead, and it too draws a frame only when something
// is new or the window asks.
TEST(DesktopWindow, ARendererThePlayerNamesDrawsOnlyWhatIsNew) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    std::string error;
    auto win = rt::SdlWindow::open("test", 800, 600, &error);
    unsetenv("SDL_RENDER_DRIVER");
    if (!win) GTEST_SKIP() << "no SDL video: " << error;
    EXPECT_EQ(win->rendererName(), "software");
    const rt::Image a = noise(800, 600, 4);
    win->present(a, {});
    win->pollEvents(nullptr);
    const int paints = win->paints();
    win->present(a, {});
    EXPECT_EQ(win->paints(), paints);
    win->present(a, {{10, 10, 5, 5}});
    EXPECT_EQ(win->paints(), paints + 1);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    e.window.windowID = 1;
    SDL_PushEvent(&e);
    win->pollEvents(nullptr);
    EXPECT_EQ(win->paints(), paints + 2);
}

// The window hands the game its keys and keeps the rest; Escape in fullscreen only leaves
// fullscreen, and in a window it goes to the game (which asks whether to quit).
TEST(DesktopWindow, KeysGoToTheGameAndEscapeLeavesFullscreenFirst) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    auto win = rt::SdlWindow::open("test", 800, 600, &error);
    if (!win) GTEST_SKIP() << "no SDL video: " << error;
    auto push = [](SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        SDL_PushEvent(&e);
    };
    std::vector<std::string> heard;
    auto keys = [&](rt::KeyPress k) { heard.push_back(rt::keyName(k)); };
    push(SDLK_ESCAPE);
    push(SDLK_TAB, KMOD_LSHIFT);
    push(SDLK_a);
    push(SDLK_RETURN);
    push(SDLK_DOWN);
    // Held: an arrow repeats (a carried tool keeps moving), Enter does not press again.
    push(SDLK_DOWN, KMOD_NONE, 1);
    push(SDLK_RETURN, KMOD_NONE, 1);
    ASSERT_TRUE(win->pollEvents(nullptr, keys));
    EXPECT_EQ(heard, (std::vector<std::string>{"Escape", "Shift+Tab", "Enter", "Down", "Down"}));
    heard.clear();
    win->toggleFullscreen();
    if (!win->isFullscreen()) GTEST_SKIP() << "this video driver has no fullscreen";
    push(SDLK_ESCAPE);
    win->pollEvents(nullptr, keys);
    EXPECT_FALSE(win->isFullscreen());
    EXPECT_TRUE(heard.empty()) << heard.front();
}

// The program started under a virtual X display for N frames, with its standard output and
// error read back.
struct DesktopRun {
    int status = -1;
    std::string out, err;
};

static std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

static DesktopRun runUnderXvfb(int frames, const std::string& audioDriver, const std::string& renderDriver = "") {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("nest-desktop-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string exe = std::string(NEST_BINARY_DIR) + "/nestmum2";
    std::string save = (dir / "save").string(), out = (dir / "out.txt").string(), err = (dir / "err.txt").string();
    std::vector<std::string> args = {"xvfb-run", "-a", "-s", "-screen 0 1024x768x24", exe, "--frames", std::to_string(frames), "--save-dir", save};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Leaks of the X libraries are not ours to judge.
    std::vector<std::string> env = {"SDL_AUDIODRIVER=" + audioDriver, "ASAN_OPTIONS=detect_leaks=0"};
    if (!renderDriver.empty()) env.push_back("SDL_RENDER_DRIVER=" + renderDriver);
    for (char** e = environ; *e; ++e)
        if (strncmp(*e, "SDL_", 4) != 0 && strncmp(*e, "ASAN_OPTIONS=", 13) != 0) env.push_back(*e);
    std::vector<char*> envp;
    for (auto& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    DesktopRun run;
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xvfb-run", &fa, nullptr, argv.data(), envp.data()) == 0) waitpid(pid, &run.status, 0);
    posix_spawn_file_actions_destroy(&fa);
    run.out = readAll(out);
    run.err = readAll(err);
    fs::remove_all(dir);
    return run;
}

TEST(DesktopWindow, GameStartsShowsFramesAndQuitsUnderXvfb) {
    if (system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    DesktopRun run = runUnderXvfb(45, "dummy");  // no sound device on a build machine
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.out << run.err;
    // Drawn without a GL driver (loading one took about 100 ms of every start), straight
    // into the window's framebuffer, unless the player names a renderer.
    EXPECT_NE(run.out.find("showed 45 frames through the framebuffer renderer"), std::string::npos) << run.out;
    DesktopRun chosen = runUnderXvfb(5, "dummy", "software");
    EXPECT_TRUE(WIFEXITED(chosen.status) && WEXITSTATUS(chosen.status) == 0) << chosen.out << chosen.err;
    EXPECT_NE(chosen.out.find("showed 5 frames through the software renderer"), std::string::npos) << chosen.out;
}

// A machine without a sound card: the sound library's back end has its own lines to say,
// which the game keeps out; the game's own line is the only one.
TEST(DesktopWindow, WithoutASoundCardTheGameSaysOneLine) {
    if (system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    DesktopRun run = runUnderXvfb(5, "alsa");
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.err;
    EXPECT_EQ(run.err.find("ALSA lib"), std::string::npos) << run.err;
    int lines = 0;
    for (char c : run.err) lines += c == '\n';
    EXPECT_LE(lines, 1) << run.err;
    if (lines == 1) EXPECT_NE(run.err.find("nestmum2: no sound"), std::string::npos) << run.err;
}

TEST(DesktopLinks, ALauncherThatCannotStartIsSaidWithTheAddressCut) {
    namespace fs = std::filesystem;
    const fs::path empty = fs::temp_directory_path() / ("nest-nopath-" + std::to_string(getpid()));
    fs::create_directories(empty);
    const char* oldPath = std::getenv("PATH");
    const std::string saved = oldPath ? oldPath : "";
    setenv("PATH", empty.c_str(), 1);  // no xdg-open to be found
    const std::string url = "https://games.example.com/?q=" + std::string(rt::LinkPolicy::MaxLength - 29, 'a');
    {
        TakeReports said;
        rt::DesktopSystem().openLink(url);
        ASSERT_EQ(said.lines.size(), 1u);
        EXPECT_NE(said.lines[0].find("xdg-open"), std::string::npos) << said.lines[0];
        EXPECT_LT(said.lines[0].size(), 160u) << said.lines[0].substr(0, 200);
    }
    setenv("PATH", saved.c_str(), 1);
    fs::remove_all(empty);
}
#endif
