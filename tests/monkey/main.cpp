// The monkey as a program: `nest_monkey SEED TICKS` walks the game from the loading screen
// for TICKS ticks, then opens every window by name for a tenth of that between them, and
// prints its figures as one JSON line. Run by `make monkey` under the sanitizers.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/HeadlessRunner.h"
#include "monkey/Monkey.h"
#include "sound/SoundManager.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: nest_monkey SEED TICKS [ASSET_DIR]\n");
        return 2;
    }
    const uint64_t seed = std::strtoull(argv[1], nullptr, 10);
    const long ticks = std::strtol(argv[2], nullptr, 10);
    // Random presses keep pictures too: into the build, never the user's pictures folder.
    setenv("XDG_PICTURES_DIR", NEST_BINARY_DIR "/monkey-pictures", 1);
    HeadlessRunner::Options options;
    options.assetDir = argc > 3 ? argv[3] : NEST_BINARY_DIR "/assets";
    options.seed = seed;
    HeadlessRunner runner(options);
    SoundManager::journalEnabled = false;  // a journal of 100,000 ticks of sound is no game memory
    std::string error;
    if (!runner.start(&error)) {
        std::fprintf(stderr, "nest_monkey: %s\n", error.c_str());
        return 1;
    }
    Monkey monkey(runner, seed);
    const long walkTicks = ticks - ticks / 10;
    monkey.walk(walkTicks);
    std::string walked;  // what random input alone reached
    for (const std::string& w : monkey.figures().windowsSeen) walked += (walked.empty() ? "\"" : ",\"") + w + "\"";
    monkey.visitEveryWindow((ticks - walkTicks) / long(Monkey::windowNames().size()));
    const Monkey::Figures& f = monkey.figures();
    std::string seen;
    for (const std::string& w : f.windowsSeen) seen += (seen.empty() ? "\"" : ",\"") + w + "\"";
    std::printf("{\"seed\":%llu,\"ticks\":%ld,\"moves\":%ld,\"presses\":%ld,\"releases\":%ld,\"aimedClicks\":%ld,\"keys\":%ld,"
                "\"objects\":%zu,\"peakObjects\":%zu,\"rssKbAt1000\":%ld,\"rssKbAt10k\":%ld,\"rssKb\":%ld,\"peakRssKb\":%ld,"
                "\"heapKbAt1000\":%ld,\"heapKbAt10k\":%ld,\"heapKb\":%ld,\"walked\":[%s],"
                "\"windows\":[%s]}\n",
                (unsigned long long)seed, f.ticks, f.moves, f.presses, f.releases, f.aimedClicks, f.keys, f.objects, f.peakObjects,
                f.firstRssKb, f.rssKbAt10k, f.rssKb, f.peakRssKb, f.heapKbAt1000, f.heapKbAt10k, f.heapKb, walked.c_str(), seen.c_str());
    return 0;
}
