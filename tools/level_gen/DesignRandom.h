#pragma once

#include <cstdint>

// The generator's own deterministic random source (splitmix64), independent of the C library
// so the levels come out the same on every machine.
class DesignRandom {
public:
    explicit DesignRandom(uint64_t seed) : m_state(seed) {}

    uint64_t next() {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // 0 <= result < bound (bound > 0).
    int below(int bound) { return static_cast<int>(next() % static_cast<uint64_t>(bound)); }
    // In [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    bool chance(double p) { return unit() < p; }

private:
    uint64_t m_state;
};
