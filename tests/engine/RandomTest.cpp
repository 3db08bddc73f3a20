#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The game's draws are those the C library's 48-bit generator gives for the same seed, so the
// numbers the rules were written against hold; the default seed is that of an unseeded lrand48.
TEST(RandomTest, DrawsWhatLrand48DrawsForTheSameSeed) {
    for (const std::uint32_t seed : {0u, 5u, 2024u, engine::Random::kDefaultSeed, 0xFFFFFFFFu}) {
        engine::Random::seed(seed);
        srand48(static_cast<long>(seed));
        EXPECT_EQ(engine::Random::getSeed(), seed);
        for (int i = 0; i < 1000; ++i) {
            ASSERT_EQ(engine::Random::next(), lrand48()) << "seed " << seed << ", draw " << i;
        }
    }
}

// Nothing else in the process moves the game's source: a draw of the C library's generator in
// between leaves the game's sequence as it was.
TEST(RandomTest, TheCLibraryGeneratorDoesNotMoveIt) {
    engine::Random::seed(77);
    const long first = engine::Random::next();
    const long second = engine::Random::next();
    engine::Random::seed(77);
    EXPECT_EQ(engine::Random::next(), first);
    srand48(1);
    (void)lrand48();
    EXPECT_EQ(engine::Random::next(), second);
}

}  // namespace
