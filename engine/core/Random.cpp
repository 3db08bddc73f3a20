/*
 * Steps one shared 48-bit state by a multiply, an add and a mask.
 */
#include "engine/core/Random.h"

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
