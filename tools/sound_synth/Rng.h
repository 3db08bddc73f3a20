#pragma once

#include <cstdint>

namespace soundsynth {

// splitmix64: tiny, fast and the same on every machine, so a recipe always renders the same
// bytes (the standard library's distributions are not portable).
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}

    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // [0, 1)
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

    // [-1, 1)
    double bipolar() { return unit() * 2.0 - 1.0; }

private:
    uint64_t state_;
};

}  // namespace soundsynth
