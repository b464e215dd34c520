// splitmix64: small, fast and identical on every platform.
#include "runtime/Random.h"

namespace rt {

void Random::reseed(uint64_t seed) { m_state = seed; }

double Random::next() {
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return double(z >> 11) * (1.0 / 9007199254740992.0);
}

int Random::nextInt(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + int(next() * double(hi - lo + 1));
}

}  // namespace rt
