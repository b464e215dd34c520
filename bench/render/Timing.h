// Timing on a shared, noisy machine: every figure is the median of many samples, and each
// sample of a ratio times both sides back to back, so both see the same machine.
#pragma once
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace bench {

inline double nowNs() {
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Keeps the compiler from dropping work whose result nobody reads.
inline void keep(const void* p) { asm volatile("" : : "r"(p) : "memory"); }

inline double timeNs(const std::function<void()>& work) {
    double t0 = nowNs();
    work();
    return nowNs() - t0;
}

// Runs the work for a while before it is timed, so that what is timed is its steady state:
// the optimised code of a JIT that first runs WebAssembly through a baseline compiler (and
// compiles the hot functions again in the background, on the same processor when pinned), and
// warm caches natively.
inline void warmUp(const std::function<void()>& work, double forNs = 250e6, int atLeast = 10) {
    const double t0 = nowNs();
    for (int k = 0; k < atLeast || nowNs() - t0 < forNs; ++k) work();
}

// The yardstick: one copy of an 800 x 600 frame of 32-bit pixels.
class FrameCopy {
public:
    FrameCopy() : m_a(800 * 600, 1), m_b(800 * 600, 2) {}
    double ns() {
        std::vector<double> t;
        for (int k = 0; k < 5; ++k)
            t.push_back(timeNs([&] {
                std::memcpy(m_b.data(), m_a.data(), m_a.size() * 4);
                keep(m_b.data());
            }));
        return median(t);
    }

private:
    std::vector<uint32_t> m_a, m_b;
};

// Median over `reps` samples of (time of work) / (time of other), each pair timed back to back.
inline double pairedRatio(const std::function<void()>& work, const std::function<double()>& other, int reps) {
    std::vector<double> r;
    for (int k = 0; k < reps; ++k) {
        double w = timeNs(work);
        double o = other();
        if (o > 0) r.push_back(w / o);
    }
    return median(r);
}

}  // namespace bench
