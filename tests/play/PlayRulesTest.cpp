/*
 * Checks plain arithmetic from three groups of rules with fixed numbers: when an aim counts as too
 * flat, how points, stars and praise follow from a score, and which colour is the last one on a
 * board. The rule functions get their input as arguments and are judged by what they return, so
 * the tests need no board, no running game and no order among themselves. The cases sit mostly at
 * the edges: range limits, the largest score, zero sizes and lists that mix types.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "play/AimRules.h"
#include "play/ScoreRules.h"
#include "play/SupplyRules.h"

namespace {

using score_rules::Praise;

TEST(AimRulesTest, RangeLimitsBelongToTheRangeInDoublePrecision) {
    // Angles are in radians. Casting a limit to float may move it by a rounding step, and the
    // result must still count as inside.
    EXPECT_FALSE(aim_rules::isOutOfAngle(static_cast<float>(aim_rules::kLowestAngle)));
    EXPECT_FALSE(aim_rules::isOutOfAngle(static_cast<float>(aim_rules::kHighestAngle)));
    EXPECT_FALSE(aim_rules::isOutOfAngle(1.5707964f));
    // 14.9 and 165.1 degrees, about 0.2601 and 2.8815 radians, are already outside, so the lowest
    // limit lies above the first and the highest below the second.
    EXPECT_TRUE(aim_rules::isOutOfAngle(static_cast<float>(14.9 * 3.141592653589793 / 180)));
    EXPECT_TRUE(aim_rules::isOutOfAngle(static_cast<float>(165.1 * 3.141592653589793 / 180)));
    EXPECT_TRUE(aim_rules::isOutOfAngle(0.0f));
}

TEST(AimRulesTest, CannonTurnsToNinetyMinusTheAimAndStraightUpIsZero) {
    const engine::Vec2 cannon{320, 100};
    EXPECT_FLOAT_EQ(aim_rules::cannonRotation(cannon, {320, 400}), 0.0f);
    // The target is 100 right and 100 up, an aim of 45 degrees, so the cannon turns 90 - 45 = 45.
    // Mirrored to the left the aim is 135 and the turn 90 - 135 = -45.
    EXPECT_FLOAT_EQ(aim_rules::cannonRotation(cannon, {420, 200}), 45.0f);
    EXPECT_FLOAT_EQ(aim_rules::cannonRotation(cannon, {220, 200}), -45.0f);
}

TEST(AimRulesTest, BigDotsStepAlongWithThePulse) {
    // Seven dots: 0 and 5 big together at pulse 5, 1 and 6 at pulse 6.
    std::vector<float> at5, at6;
    for (int i = 0; i < 7; ++i) {
        at5.push_back(aim_rules::dotScale(i, 5));
        at6.push_back(aim_rules::dotScale(i, 6));
    }
    EXPECT_EQ(at5, (std::vector<float>{0.3f, 0.2f, 0.2f, 0.2f, 0.2f, 0.3f, 0.2f}));
    EXPECT_EQ(at6, (std::vector<float>{0.2f, 0.3f, 0.2f, 0.2f, 0.2f, 0.2f, 0.3f}));
    // The pulse may be negative: dot 4 is big at -1 because 4 - (-1) = 5, a full step. In C++ -1 %
    // 5 is -1, so comparing plain remainders would miss it.
    EXPECT_EQ(aim_rules::dotScale(4, -1), 0.3f);
}

TEST(ScoreRulesTest, ScoreStopsAtItsLargestValueInsteadOfWrapping) {
    constexpr auto kMax = std::numeric_limits<std::uint32_t>::max();
    EXPECT_EQ(score_rules::addPoints(std::uint32_t{10}, 20), 30u);
    // In 32 bits this sum would wrap round to 14.
    EXPECT_EQ(score_rules::addPoints(kMax - 5, 20), kMax);
    EXPECT_EQ(score_rules::addPoints(std::uint32_t{5}, -20), 0u);
    // The cap follows the type of the score passed in: an int stops at the largest int, where a
    // plain signed sum would overflow.
    EXPECT_EQ(score_rules::addPoints(std::numeric_limits<int>::max() - 1, 20),
              std::numeric_limits<int>::max());
}

TEST(ScoreRulesTest, BarAndStarsFollowTheThreeStarScore) {
    EXPECT_NEAR(score_rules::barPercent(300, 900), 33.33f, 0.01f);
    // The second argument is the number of stars already held. One third of the bar gives the
    // first star, 590 of 900 (65.6 percent) still gives one, and 600 (66.7 percent) gives the
    // second.
    EXPECT_EQ(score_rules::starsFor(score_rules::barPercent(300, 900), 0), 1);
    EXPECT_EQ(score_rules::starsFor(score_rules::barPercent(590, 900), 1), 1);
    EXPECT_EQ(score_rules::starsFor(score_rules::barPercent(600, 900), 1), 2);
    EXPECT_EQ(score_rules::starsFor(score_rules::barPercent(900, 900), 2), 3);
    EXPECT_EQ(score_rules::barPercent(1200, 900), 100.0f);
    // A jump from 30 to 70 percent gives two stars at once; stars never go back.
    EXPECT_EQ(score_rules::starsFor(70.0f, 0), 2);
    EXPECT_EQ(score_rules::starsFor(10.0f, 3), 3);
    // No three-star score: full at once, no division by zero.
    EXPECT_EQ(score_rules::barPercent(0, 0), 100.0f);
    EXPECT_EQ(score_rules::starsFor(score_rules::barPercent(10, 0), 0), 3);
}

TEST(ScoreRulesTest, PraiseFromTheTopWithItsCountLimits) {
    EXPECT_EQ(score_rules::praiseFor(0, 50), Praise::None);
    EXPECT_EQ(score_rules::praiseFor(0, 60), Praise::Good);
    EXPECT_EQ(score_rules::praiseFor(1, 60), Praise::None);
    EXPECT_EQ(score_rules::praiseFor(1, 90), Praise::Great);
    EXPECT_EQ(score_rules::praiseFor(2, 110), Praise::Awesome);
    // 160 is also enough for the lesser praises, so the highest one has to be tried first.
    EXPECT_EQ(score_rules::praiseFor(0, 160), Praise::Amazing);
    EXPECT_EQ(score_rules::praiseFor(3, 160), Praise::Amazing);
    EXPECT_EQ(score_rules::praiseFor(4, 1000), Praise::None);
}

TEST(ScoreRulesTest, BonusShotDistanceNeverDividesByZero) {
    // Half the width over the cosine of 45 degrees is 320 / 0.7071 = 452.5, cut to 452, and 1000 %
    // 452 leaves 96.
    EXPECT_EQ(score_rules::bonusShotDistance(640, 900, 0.7853982f, 1000), 1000 % 452);
    // Straight up the wall is far away: half the height is the limit.
    EXPECT_EQ(score_rules::bonusShotDistance(640, 900, 1.5707964f, 1000), 1000 % 450);
    EXPECT_EQ(score_rules::bonusShotDistance(0, 0, 0.7853982f, 1000), 0);
    // Here 0.5 / 0.7071 = 0.7 is cut to 0, and an integer remainder by 0 is undefined, so the
    // answer has to be 0 before that step.
    EXPECT_EQ(score_rules::bonusShotDistance(1, 1, 0.7853982f, 1000), 0);
}

std::vector<supply_rules::ListedBubble> listOf(std::vector<int> types) {
    std::vector<supply_rules::ListedBubble> list;
    for (int type : types) list.push_back({type, true});
    return list;
}

TEST(SupplyRulesTest, LastColourRule) {
    using supply_rules::lastColour;
    EXPECT_EQ(lastColour(listOf({1, 1, 14})), 1);
    EXPECT_EQ(lastColour(listOf({1, 1, 14, 12})), std::nullopt);
    EXPECT_EQ(lastColour(listOf({14, 4, 4})), 4);
    EXPECT_EQ(lastColour(listOf({15, 15})), 15);
    EXPECT_EQ(lastColour(listOf({11, 11})), 11);
    EXPECT_EQ(lastColour(listOf({12, 12})), std::nullopt);
    EXPECT_EQ(lastColour(listOf({15, 4})), std::nullopt);
    // One 4 is enough beside 15 and 20, although a 4 alone in the list gives nothing.
    EXPECT_EQ(lastColour(listOf({4, 15, 20})), 4);
    // A power ball is never handed to the cannon.
    EXPECT_EQ(lastColour(listOf({17, 17})), std::nullopt);
    EXPECT_EQ(lastColour(listOf({14, 17})), std::nullopt);
    EXPECT_EQ(lastColour(listOf({4})), std::nullopt);
    // Bubbles already gone from their cells do not count.
    EXPECT_EQ(lastColour({{4, true}, {2, false}, {4, true}}), 4);
}

}  // namespace
