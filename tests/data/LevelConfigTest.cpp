/*
 * Tests a level definition on its own, without DataCenter or stored text. Setting the matrix
 * derives the score reference, play type, bone count and colour list, and drawBubbleType then
 * serves the appointed bubbles before it draws from that list. The draws use the shared
 * engine::Random, so tests that depend on the sequence seed it first, and two of them replay the
 * same seed by hand to predict each result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/LevelConfig.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {

// The shot limit has to be set before the matrix, because setBubbleMarix works out the score
// reference from the limit it finds.
LevelConfig configWith(LevelConfig::Matrix matrix, int maxUseBubble = 40) {
    LevelConfig config;
    config.setMaxUseBubble(maxUseBubble);
    config.setBubbleMarix(std::move(matrix));
    return config;
}

TEST(LevelConfigTest, ShotLimitIsStoredLessTen) {
    LevelConfig config;
    config.setMaxUseBubble(40);
    EXPECT_EQ(config.getMaxUseBubble(), 30);
    // Taking ten from the smallest int would overflow, so that value is kept as it is. It is
    // written as a difference because 2147483648 does not fit an int literal.
    config.setMaxUseBubble(-2147483647 - 1);
    EXPECT_EQ(config.getMaxUseBubble(), -2147483647 - 1);
}

TEST(LevelConfigTest, RowWidthsAlternateFromTheFlag) {
    LevelConfig config;
    config.setSingleLineMost(true);
    EXPECT_TRUE(config.isLineMost(0));
    EXPECT_FALSE(config.isLineMost(1));
    EXPECT_TRUE(config.isLineMost(-2));
    config.setSingleLineMost(false);
    EXPECT_FALSE(config.isLineMost(0));
    EXPECT_TRUE(config.isLineMost(3));
    // Row -1 answers like row 0, not like row 3: in C++ the remainder -1 % 2 is -1, not 1.
    EXPECT_FALSE(config.isLineMost(-1));
}

TEST(LevelConfigTest, EmptyMatrixLeavesEveryDerivedFieldAlone) {
    // Gives one bone (14), the steer type (20) and the colours 1 and 2. A score derived again
    // would be (10 + 30 * 20) * 0.8 = 488, so the 999 shows that the empty matrix changed nothing.
    LevelConfig config = configWith({{1, 2, 14, 20}});
    config.setMaxScore(999);
    config.setBubbleMarix({});
    EXPECT_EQ(config.getMaxScore(), 999u);
    EXPECT_EQ(config.getPlayType(), PLAY_TYPE_STEER);
    EXPECT_EQ(config.getBoneCount(), 1);
    EXPECT_EQ(config.getColorList(), (std::vector<int>{1, 2}));
}

TEST(LevelConfigTest, ScoreReferenceNeverWrapsBelowZero) {
    EXPECT_EQ(configWith({{1}}, 0).getMaxScore(), 0u);  // (10 - 200) * 0.8 < 0
    EXPECT_EQ(configWith({{1}}, 2147483647).getMaxScore(), 4294967295u);
}

TEST(LevelConfigTest, FirstDrawRedrawsIndexZeroUpToFiveTimes) {
    // Replays the raw draws of each seed; many seeds start with one or more zeros.
    for (long seed = 0; seed < 300; ++seed) {
        engine::Random::seed(seed);
        std::vector<long> raw;
        for (int i = 0; i < 6; ++i) {
            raw.push_back(engine::Random::next() % 3);
        }
        // The history starts as two zeros, so a first index of 0 already counts as a third repeat.
        // Raw draws 0, 0, 2 give index 2, colour 3; after five zeros the sixth draw stands,
        // whatever it is.
        size_t expected = 0;
        while (expected < 5 && raw[expected] == 0) {
            ++expected;
        }
        engine::Random::seed(seed);
        LevelConfig fresh = configWith({{1, 2, 3}});
        EXPECT_EQ(fresh.drawBubbleType(), fresh.getColorList()[static_cast<size_t>(raw[expected])])
            << "seed " << seed;
    }
}

TEST(LevelConfigTest, NoColourIndexThreeTimesInARowUnlessRedrawsRunOut) {
    // With two colours a long run is common, so the limit is exercised often.
    engine::Random::seed(7);
    LevelConfig config = configWith({{1, 2}});
    std::vector<int> drawn;
    for (int i = 0; i < 2000; ++i) {
        drawn.push_back(config.drawBubbleType());
    }
    int runsOfThree = 0;
    for (size_t i = 2; i < drawn.size(); ++i) {
        runsOfThree += drawn[i] == drawn[i - 1] && drawn[i] == drawn[i - 2];
    }
    // A third repeat needs six equal draws in a row: about 1 in 64 of the chances.
    EXPECT_LT(runsOfThree, 60);
    int ones = 0;
    for (int type : drawn) {
        EXPECT_TRUE(type == 1 || type == 2);
        ones += type == 1;
    }
    EXPECT_GT(ones, 800);
    EXPECT_LT(ones, 1200);
}

TEST(LevelConfigTest, OnlyPlainColoursAreDrawn) {
    engine::Random::seed(11);
    LevelConfig config = configWith({{-1, 14, 6, 20, 11, 3, -5}});
    // Colours are listed in order of first appearance, and the negative cells and 11, 14 and 20
    // are left out.
    EXPECT_EQ(config.getColorList(), (std::vector<int>{6, 3}));
    for (int i = 0; i < 50; ++i) {
        const int type = config.drawBubbleType();
        EXPECT_TRUE(type == 6 || type == 3) << type;
    }
}

TEST(LevelConfigTest, NothingToDrawFromGivesBlueAndLogsOnce) {
    std::vector<std::string> logged;
    engine::setLogSink([&logged](const std::string& line) { logged.push_back(line); });
    LevelConfig config = configWith({{14, 12, -3}});
    config.setAppointBubbles({5});
    EXPECT_EQ(config.drawBubbleType(), 5);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(config.drawBubbleType(), BUBBLE_BLUE);
    }
    // The sink holds a reference to the local vector, so it must be removed before the test
    // returns.
    engine::setLogSink({});
    EXPECT_EQ(logged.size(), 1u);
}

// Replays the generator by hand: before each draw the history moves on by one, and a draw that
// repeats both earlier indices is drawn again, at most five times. Two colours make repeats and
// exhausted redraws common enough to show any slip in that rule.
TEST(LevelConfigTest, DrawsFollowTheHistoryRule) {
    constexpr int kDraws = 2000;
    engine::Random::seed(2024);
    LevelConfig config = configWith({{4, 0, 6}});
    std::vector<int> drawn;
    for (int i = 0; i < kDraws; ++i) {
        drawn.push_back(config.drawBubbleType());
    }
    engine::Random::seed(2024);
    // The 0 in the matrix is an empty cell and takes no place in the list, so index 1 means colour
    // 6.
    const int colours[] = {4, 6};
    long twoAgo = 0;
    long oneAgo = 0;
    long latest = 0;
    int exhausted = 0;
    for (int i = 0; i < kDraws; ++i) {
        twoAgo = oneAgo;
        oneAgo = latest;
        long index = engine::Random::next() % 2;
        int redraws = 0;
        for (; redraws < 5 && index == twoAgo && index == oneAgo; ++redraws) {
            index = engine::Random::next() % 2;
        }
        // Counts the draws where the fifth redraw still repeats both earlier indices and is
        // accepted. The final check needs at least one, or that branch would have gone untested.
        exhausted += redraws == 5 && index == twoAgo && index == oneAgo;
        latest = index;
        ASSERT_EQ(drawn[static_cast<size_t>(i)], colours[index]) << "draw " << i;
    }
    EXPECT_GT(exhausted, 0);
}

}  // namespace
