/*
 * Folds the four numbers that name an attempt into one seed, mixing after each step so that
 * swapping two of them does not simply cancel out.
 */
#include "LabSeed.h"

#include "engine/core/Random.h"

namespace {

// splitmix64's finaliser: neighbouring inputs give unrelated outputs.
std::uint64_t mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

std::uint64_t LabSeed::forAttempt(std::uint64_t series, int level, int skill, int attempt) {
    std::uint64_t z = mix(series + 0x9E3779B97F4A7C15ull);
    z = mix(z ^ static_cast<std::uint64_t>(level));
    z = mix(z ^ (static_cast<std::uint64_t>(skill) << 32));
    return mix(z ^ (static_cast<std::uint64_t>(attempt) << 40));
}

void LabSeed::seedGame(std::uint64_t seed) {
    // Folds the upper half onto the lower, so all 64 bits influence the 32-bit seed.
    engine::Random::seed(static_cast<std::uint32_t>(seed ^ (seed >> 32)));
}
