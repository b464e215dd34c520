// Memory over a long play by the seeded monkey (random input from the loading screen on, as
// `make monkey` plays, here in the build's own allocator): after 1,000, 5,000 and 20,000
// ticks, resident memory, the heap in use, the decoded atlas pages and sounds, and the
// display objects, listeners and timers alive. Every figure must level off: a child leaves
// the game running for an hour. Absolute figures, printed as a table.
//   MonkeyMemoryBench [SEED [TICKS]]     (1 and 20,000 by default; figures every 1k, 5k, 20k, ...)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/HeadlessRunner.h"
#include "monkey/Monkey.h"
#include "runtime/AtlasPages.h"
#include "runtime/DisplayObject.h"
#include "runtime/Stage.h"
#include "sound/SoundManager.h"

int main(int argc, char** argv) {
    const uint64_t seed = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1;
    const long ticks = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 20000;
    setenv("XDG_PICTURES_DIR", NEST_BINARY_DIR "/monkey-pictures", 1);  // random presses keep pictures
    HeadlessRunner::Options options;
    options.assetDir = NEST_BINARY_DIR "/assets";
    options.seed = seed;
    HeadlessRunner runner(options);
    SoundManager::journalEnabled = false;  // the runner's record of sounds is no game memory
    std::string error;
    if (!runner.start(&error)) {
        std::fprintf(stderr, "MonkeyMemoryBench: %s\n", error.c_str());
        return 1;
    }
    rt::Stage& stage = runner.session().stage();
    std::printf("monkey, seed %llu\n%8s %8s %8s %9s %10s %8s %10s %7s\n", (unsigned long long)seed, "ticks", "RSS MB",
                "heap MB", "pages MB", "sounds MB", "objects", "listeners", "timers");
    Monkey monkey(runner, seed);
    long done = 0;
    for (long mark : {1000L, 5000L, 20000L, 50000L, 100000L, 200000L}) {
        if (mark > ticks) break;
        monkey.walk(mark - done);
        done = mark;
        std::printf("%8ld %8.1f %8.1f %9.1f %10.1f %8zu %10zu %7zu\n", mark, double(Monkey::residentKb()) / 1024.0,
                    double(Monkey::heapInUseKb()) / 1024.0, double(rt::AtlasPages::residentBytes()) / 1048576.0,
                    double(stage.library().decodedSoundBytes()) / 1048576.0, rt::DisplayObject::liveCount(),
                    rt::EventDispatcher::liveListeners(), stage.timerCount());
    }
    return 0;
}
