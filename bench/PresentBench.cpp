// Desktop presenting: the processor time one frame costs the game (and the X server) to show
// the stage in a window at 1:1 and scaled up, for a frame that did not change, a small change
// and a whole new frame, through the window's own choice of drawing and through SDL's
// software and GL renderers (SDL_RENDER_DRIVER). Needs an X display: without one it starts
// itself under xvfb-run with a screen large enough for every window size.
//   PresentBench [FRAMES]            every way of drawing, one Xvfb each (90 frames a case)
//   PresentBench --child NAME FRAMES one table, with the drawing SDL_RENDER_DRIVER gives
#include <SDL.h>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/SdlWindow.h"

namespace {

double processCpuUs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e6 + u.ru_utime.tv_usec + u.ru_stime.tv_usec;
}

// The X server started beside this program by xvfb-run (a child of our parent), or 0.
int findXServer() {
    const pid_t parent = getppid();
    DIR* d = opendir("/proc");
    if (!d) return 0;
    int found = 0;
    while (dirent* e = readdir(d)) {
        const int pid = std::atoi(e->d_name);
        if (pid <= 0) continue;
        std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(in, line)) continue;
        const size_t close = line.rfind(')');
        if (close == std::string::npos || line.find("(Xvfb)") == std::string::npos) continue;
        int ppid = 0;
        std::sscanf(line.c_str() + close + 2, "%*c %d", &ppid);
        if (ppid == parent) found = pid;
    }
    closedir(d);
    return found;
}

double serverCpuUs(int pid) {
    if (pid <= 0) return 0;
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    const size_t close = line.rfind(')');
    if (close == std::string::npos) return 0;
    unsigned long long ut = 0, st = 0;
    std::sscanf(line.c_str() + close + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &ut, &st);
    return double(ut + st) * 1e6 / double(sysconf(_SC_CLK_TCK));
}

// A stage picture with detail everywhere, so that filtering does real work.
rt::Image picture(int w, int h, int seed) {
    rt::Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.pixels[size_t(y) * size_t(w) + size_t(x)] =
                0xff000000u | uint32_t(((x * 3 + seed) & 255) << 16) | uint32_t(((y * 5 + seed) & 255) << 8) | uint32_t((x ^ y) & 255);
    return img;
}

void pump(rt::SdlWindow& win) {
    for (int i = 0; i < 20; ++i) {
        win.pollEvents(nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

int child(const std::string& name, int frames) {
    std::string error;
    auto win = rt::SdlWindow::open("PresentBench", 800, 600, &error);
    if (!win) {
        std::printf("PresentBench: %s: %s\n", name.c_str(), error.c_str());
        return 0;
    }
    SDL_Window* sdl = SDL_GetWindowFromID(1);
    const int server = findXServer();
    const rt::Image a = picture(800, 600, 0), b = picture(800, 600, 77);
    // The small change: one sprite's worth, as a button's hover look.
    rt::Image small = a;
    const rt::Rect box{300, 200, 96, 64};
    for (int y = 200; y < 264; ++y)
        for (int x = 300; x < 396; ++x) small.pixels[size_t(y) * 800 + size_t(x)] = b.pixels[size_t(y) * 800 + size_t(x)];
    const std::vector<rt::Rect> whole{{0, 0, 800, 600}}, none, changed{box};
    std::printf("%-10s %-10s %10s %10s %10s   (us of CPU a frame: this program, the X server)\n", name.c_str(), "window",
                "unchanged", "small", "whole");
    struct Size { int w, h; };
    for (Size s : {Size{800, 600}, Size{1440, 1080}, Size{2560, 1440}}) {
        SDL_SetWindowSize(sdl, s.w, s.h);
        pump(*win);
        win->present(a, whole);
        std::string row;
        char cell[64];
        for (int kind = 0; kind < 3; ++kind) {
            const double c0 = processCpuUs(), x0 = serverCpuUs(server);
            for (int i = 0; i < frames; ++i) {
                win->pollEvents(nullptr);
                if (kind == 0) win->present(a, none);
                else if (kind == 1) win->present(i % 2 ? a : small, changed);
                else win->present(i % 2 ? a : b, whole);
            }
            // The server's share is counted once it has caught up with what was sent.
            SDL_Delay(50);
            const double c = (processCpuUs() - c0) / frames, x = (serverCpuUs(server) - x0) / frames;
            std::snprintf(cell, sizeof cell, " %5.0f+%-5.0f", c, x);
            row += cell;
        }
        int x, y, w, h;
        win->stageRectInPixels(x, y, w, h);
        std::printf("%-10s %4dx%-5d%s   (%s, stage %dx%d)\n", name.c_str(), s.w, s.h, row.c_str(), win->rendererName().c_str(), w, h);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--child") == 0) return child(argv[2], std::atoi(argv[3]));
    const int frames = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 90;
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        std::printf("PresentBench: xvfb-run is not installed; nothing measured\n");
        return 0;
    }
    const char* ways[][2] = {{"default", ""}, {"software", "software"}, {"opengl", "opengl"}};
    for (auto& way : ways) {
        std::string cmd = std::string("SDL_AUDIODRIVER=dummy ") + (*way[1] ? std::string("SDL_RENDER_DRIVER=") + way[1] : "env -u SDL_RENDER_DRIVER") +
                          " xvfb-run -a -s '-screen 0 2600x1500x24' '" + argv[0] + "' --child " + way[0] + " " + std::to_string(frames);
        if (std::system(cmd.c_str()) != 0) std::printf("PresentBench: the %s run failed\n", way[0]);
    }
    return 0;
}
