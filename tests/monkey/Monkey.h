// A seeded monkey over the game as it stands: random moves, presses, releases and clicks,
// from the loading screen on, and on every window opened by its name. It knows no screen:
// it aims at whatever named clips take the pointer, so new screens are covered as they
// come. Faults show as crashes and sanitizer reports; it gathers figures to read.
#pragma once
#include <cstdint>
#include <random>
#include <set>
#include <string>

#include "app/HeadlessRunner.h"

namespace rt {
class DisplayObject;
}

class Monkey {
public:
    struct Figures {
        long ticks = 0;
        long presses = 0, releases = 0, moves = 0, aimedClicks = 0, keys = 0;
        size_t objects = 0, peakObjects = 0;   // display objects alive now, and at most
        long rssKb = 0, peakRssKb = 0;         // resident memory now, and at most (sampled)
        long firstRssKb = 0;                   // after the first 1000 ticks
        long rssKbAt10k = 0;                   // after 10,000 (the sanitizers' quarantine is full by then)
        // Bytes the allocator has handed out and not had back: what the game holds, without
        // the sanitizers' quarantine of freed blocks (which alone fills ~256 MB of resident
        // memory under ASan) and without the allocator's cached free memory.
        long heapKb = 0, heapKbAt1000 = 0, heapKbAt10k = 0;
        std::set<std::string> windowsSeen;
    };

    static long residentKb();                 // this process's resident memory now
    static long heapInUseKb();                // the allocator's bytes in use now (see Figures)

    // Every window of the game, opened by its name.
    static const std::vector<std::string>& windowNames();

    Monkey(HeadlessRunner& runner, uint64_t seed);

    void walk(long ticks);                            // random input from wherever the game is
    void visit(const std::string& window, long ticks);  // opens the window by name, then walks on it
    void visitEveryWindow(long ticksEach);
    const Figures& figures() const { return m_figures; }

private:
    static constexpr int MaxFadeTicks = 300;   // longer than any transition

    void tickOnce();
    void aimAtSomething();
    void sample();
    std::string liveWindow() const;

    HeadlessRunner& m_runner;
    std::mt19937_64 m_random;
    Figures m_figures;
    bool m_pressed = false;
    double m_x = 400, m_y = 300;
};
