#include "engine/core/Random.h"

#include <chrono>
#include <random>

namespace engine {

namespace {

constexpr std::uint64_t kMultiplier = 0x5DEECE66Dull;
constexpr std::uint64_t kIncrement = 0xBull;
constexpr std::uint64_t kMask = (1ull << 48) - 1;
constexpr std::uint64_t kLowBits = 0x330Eull;

constexpr std::uint64_t stateFor(std::uint32_t seed) {
    return (static_cast<std::uint64_t>(seed) << 16) | kLowBits;
}

}  // namespace

std::uint64_t Random::state_ = stateFor(kDefaultSeed);
std::uint32_t Random::seed_ = kDefaultSeed;

void Random::seed(std::uint32_t seed) {
    seed_ = seed;
    state_ = stateFor(seed);
}

std::uint32_t Random::freshSeed() {
    std::random_device entropy;
    const auto ticks = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    // Where the device gives little (some platforms hand out a fixed sequence), the clock
    // still tells two launches apart.
    return entropy() ^ static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}

std::uint32_t Random::getSeed() {
    return seed_;
}

long Random::next() {
    // The 64-bit product may wrap; that does no harm, since the mask keeps just the low 48 bits.
    state_ = (kMultiplier * state_ + kIncrement) & kMask;
    // Dropping 17 of 48 bits leaves 31, so the result is never negative.
    return static_cast<long>(state_ >> 17);
}

}  // namespace engine
