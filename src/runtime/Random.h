// The seeded random source every game decision draws from, so runs can be replayed.
#pragma once
#include <cstdint>

namespace rt {

class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);
    double next();                     // uniform in [0, 1)
    int nextInt(int lowInclusive, int highInclusive);

private:
    uint64_t m_state = 0;
};

}  // namespace rt
