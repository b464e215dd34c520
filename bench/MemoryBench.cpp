// Memory of the headless game screen by screen: resident memory above the process before the
// game started, the decoded atlas pages and the decoded sound samples, on the road a new
// player takes (150 frames of the loading screen, the title with its music, the task list,
// the dress-up step played to its end and back to the task list), and the peak over it.
// Absolute figures, printed as a table; `make bench` runs it.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "runtime/AtlasPages.h"
#include "runtime/Stage.h"

namespace {

long statusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
    return 0;
}

}  // namespace

int main() {
    namespace fs = std::filesystem;
    const fs::path save = fs::temp_directory_path() / ("nestmum2-memory-" + std::to_string(::getpid()));
    fs::create_directories(save);
    const long bareKb = statusKb("VmRSS:");
    HeadlessRunner runner({save.string(), NEST_BINARY_DIR "/assets", "", 1});
    std::string error;
    if (!runner.start(&error)) {
        std::fprintf(stderr, "MemoryBench: %s\n", error.c_str());
        return 1;
    }
    struct Stop {
        const char* where;
        std::vector<std::string> lines;
    };
    const std::string box = "GameStep1.oTabStage1.oBox.";
    const std::vector<Stop> road = {
        {"loading screen, 150 frames", {"tick 150"}},
        {"loading screen, Play shown", {"until Preloader.bPlay 400", "tick 60"}},
        {"title, music playing", {"click Preloader.bPlay", "until MainMenu 60", "tick 60"}},
        {"task list", {"click MainMenu.bPlay", "tick 31", "tick 60"}},
        {"dress-up step", {"click Task.oStep1", "click Task.oPopUp.bPlaySatu", "tick 31",
                           "click " + box + "oSkin3", "click " + box + "oTab5", "click " + box + "oHAir2",
                           "click " + box + "oTab6", "click " + box + "oBaju3", "click GameStep1.oPilihDad",
                           "click " + box + "oSkin4", "tick 60"}},
        {"back on the task list, 6 s on", {"click GameStep1.oDone", "tick 10", "click GameStep1.windowWin.bNextGame",
                                           "tick 31", "tick 180"}},
    };
    std::printf("%-34s %10s %10s %10s\n", "screen", "RSS MB", "pages MB", "sounds MB");
    for (const Stop& stop : road) {
        for (const std::string& line : stop.lines)
            if (!runner.runLine(line, &error)) {
                std::fprintf(stderr, "MemoryBench: %s: %s\n", line.c_str(), error.c_str());
                return 1;
            }
        std::printf("%-34s %10.1f %10.1f %10.1f\n", stop.where, double(statusKb("VmRSS:") - bareKb) / 1024.0,
                    double(rt::AtlasPages::residentBytes()) / 1048576.0,
                    double(runner.session().stage().library().decodedSoundBytes()) / 1048576.0);
    }
    std::printf("%-34s %10.1f   (resident memory above the bare process: %.1f MB at start)\n", "peak",
                double(statusKb("VmHWM:") - bareKb) / 1024.0, double(bareKb) / 1024.0);
    fs::remove_all(save);
    return 0;
}
