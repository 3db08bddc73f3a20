#pragma once

#include <cstdint>

namespace engine {

// The one random source of the application: every draw it makes (its game's deals, particles)
// comes from here, so a session started from the same seed draws the same numbers. It is the 48-bit linear congruential
// generator of the C library's lrand48, kept apart from the C library's own state so that
// nothing else in the process can move it. Not for anything that must be unpredictable.
class Random {
public:
    // The seed a run starts from unless it is given another: the one that yields the sequence of
    // an lrand48 that was never seeded.
    static constexpr std::uint32_t kDefaultSeed = 0x1234ABCDu;

    // As srand48(seed): the next draws are those of lrand48 after srand48(seed).
    static void seed(std::uint32_t seed);
    // A seed no earlier launch is likely to have had: the system's entropy mixed with the
    // clock, so that each launch draws its own numbers.
    static std::uint32_t freshSeed();
    static std::uint32_t getSeed();
    // A whole number from 0 to 2^31 - 1, as lrand48 gives.
    static long next();

private:
    static std::uint64_t state_;
    static std::uint32_t seed_;
};

}  // namespace engine
