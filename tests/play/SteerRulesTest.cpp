#include "play/SteerRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

const engine::Vec2 kHub{320.0f, 576.0f};

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// The landing point `distance` from the hub in the direction `degrees`.
engine::Vec2 landingAt(double distance, double degrees) {
    return kHub + engine::Vec2(static_cast<float>(distance * std::cos(radians(degrees))),
                               static_cast<float>(distance * std::sin(radians(degrees))));
}

TEST(SteerRulesTest, TheTurnGrowsWithTheGlanceAndTheDistance) {
    struct Case {
        double distance;
        double hubDegrees;   // direction from the hub to the landing cell
        double shotDegrees;  // the last traced direction of the shot
        float turn;
    };
    // Whole degrees of shot and hub direction (each modulo 180) differ by e; the turn is the
    // next multiple of 5 from e, times one more than the distance's whole 116s (at most 6).
    const Case cases[] = {
        {300, 30.5, 18.5, 45},     // e = 12, 3 spans: 15 x 3, clockwise
        {300, 30.5, 42.5, -45},    // the same glance from the other side: counter-clockwise
        {300, 30.5, 117.5, -90},   // e = 87: a flat 90 whatever the distance
        {50, 30.5, 117.5, -90},    //
        {590, 100.5, 15.5, 510},   // 6 spans and e = 85: the largest turn
        {2000, 30.5, 33.5, -30},   // e = 3 gives 5, and the distance counts 6 at the most
        {115, 0, 3.5, -5},         // below 116: 1 span
        {116, 0, 3.5, -10},        // 116: 2 spans
        {300, 60.5, 240.5, 0},     // straight at the hub: no turn
        {300, 60.5, 150.5, 0},     // exactly tangential (e = 90): no turn
        {300, 200.5, 210.5, -30},  // hub direction past a half turn: counter-clockwise above it
        {300, 200.5, 10.5, -30},   // ... and below it less a half turn
        {300, 200.5, 25.5, 15},    // otherwise clockwise
        {300, 180.0, 200.5, 60},   // straight left of the hub: always clockwise
        {300, 180.0, 20.5, 60},    //
        {300, 60.5, 331.5, 15},    // a shot heading down to the right
        // A shot that bounced off the top and then a wall heads below 0; its whole degrees
        // keep their sign, and no direction below 0 lies in the counter-clockwise half turn.
        {300, 60.5, -28.5, 90},    // -28 against 60: e = 88, the flat 90
        {116.01, 120, -30, 120},   // 116 out: -30 against 120, e = 60, 2 spans (as 330: 60)
        {300, 200.5, -30.5, 150},  // -30 against 20: e = 50, clockwise (as 329.5, -120)
        {300, 20.5, -45.5, 195},   // -45 against 20: e = 65, 3 spans (as 314.5, 75)
    };
    for (const Case& c : cases) {
        const engine::Vec2 landing = landingAt(c.distance, c.hubDegrees);
        EXPECT_EQ(steer_rules::turnFor(landing, kHub, static_cast<float>(radians(c.shotDegrees))),
                  c.turn)
            << c.distance << " " << c.hubDegrees << " " << c.shotDegrees;
    }
}

TEST(SteerRulesTest, AShotWithoutDirectionOrOnTheHubTurnsNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(steer_rules::turnFor(kHub, kHub, 1.0f), 0.0f);
    EXPECT_EQ(steer_rules::turnFor(landingAt(300, 30.5), kHub, nan), 0.0f);
    EXPECT_EQ(steer_rules::turnFor(landingAt(300, 30.5), kHub, inf), 0.0f);
    EXPECT_EQ(steer_rules::turnFor({inf, 100}, kHub, 1.0f), 0.0f);
    EXPECT_EQ(steer_rules::turnFor({nan, nan}, kHub, 1.0f), 0.0f);
}

TEST(SteerRulesTest, ATurnTakesASixtiethOfASecondADegreeAndASecondAtMost) {
    EXPECT_FLOAT_EQ(steer_rules::turnDuration(45), 0.75f);
    EXPECT_FLOAT_EQ(steer_rules::turnDuration(-30), 0.5f);
    EXPECT_FLOAT_EQ(steer_rules::turnDuration(60), 1.0f);
    EXPECT_FLOAT_EQ(steer_rules::turnDuration(90), 1.0f);
    EXPECT_FLOAT_EQ(steer_rules::turnDuration(-510), 1.0f);
}

TEST(SteerRulesTest, TheFieldEndsStrictlyAtItsBorders) {
    const float left = 29, right = 611, top = 879, bottom = 120;
    EXPECT_FALSE(steer_rules::isOutsideField({29, 500}, left, right, top, bottom));
    EXPECT_FALSE(steer_rules::isOutsideField({611, 879}, left, right, top, bottom));
    EXPECT_FALSE(steer_rules::isOutsideField({300, 120}, left, right, top, bottom));
    EXPECT_TRUE(steer_rules::isOutsideField({28.9f, 500}, left, right, top, bottom));
    EXPECT_TRUE(steer_rules::isOutsideField({611.1f, 500}, left, right, top, bottom));
    EXPECT_TRUE(steer_rules::isOutsideField({300, 879.1f}, left, right, top, bottom));
    EXPECT_TRUE(steer_rules::isOutsideField({300, 119.9f}, left, right, top, bottom));
}

}  // namespace
