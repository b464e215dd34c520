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

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TakeReports.h"
#include "platform/LinkPolicy.h"
#include "platform/desktop/DesktopSystem.h"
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

static DesktopRun runUnderXvfb(int frames, const std::string& audioDriver) {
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
    // Drawn without a GL driver: loading one took about 100 ms of every start.
    EXPECT_NE(run.out.find("showed 45 frames through the software renderer"), std::string::npos) << run.out;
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
