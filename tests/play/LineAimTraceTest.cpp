#include "play/LineAimTrace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "BoardFixture.h"

namespace {

constexpr float kWidth = 640.0f;
constexpr float kHeight = 900.0f;
constexpr float kRadius = kWidth / 11 / 2;
constexpr float kBottom = 60.0f;
const engine::Vec2 kStart{320.0f, 90.0f};

float degrees(double d) {
    return static_cast<float>(d * std::numbers::pi / 180.0);
}

struct TraceFixture : BoardFixture {
    LineGeometry geometry;
    explicit TraceFixture(LevelConfig::Matrix rows, float height = kHeight)
        : BoardFixture(std::move(rows)), geometry(level, kRadius, kWidth, height) {}
    LineAimTrace trace(float angle, engine::Vec2 start = kStart) const {
        return LineAimTrace::trace(board, level, geometry, kBottom, start, angle);
    }
};

TEST(LineAimTraceTest, StraightUpOnAnEmptyBoardLandsInTheCeilingCellAbove) {
    TraceFixture f({std::vector<int>(11, 0)});
    const LineAimTrace t = f.trace(degrees(90));
    EXPECT_EQ(t.landingCell, (Pos{10, 15}));
    EXPECT_EQ(t.bounces, 0);
    EXPECT_GT(t.steps, LineAimTrace::kMaxDots);
    ASSERT_EQ(t.dots.size(), static_cast<std::size_t>(LineAimTrace::kMaxDots));
    EXPECT_FLOAT_EQ(t.dots[0].position.x, 320.0f);
    EXPECT_FLOAT_EQ(t.dots[0].position.y, 90.0f + kRadius / 2);
    EXPECT_FLOAT_EQ(t.dots[19].position.y, 90.0f + 19.5f * kRadius);
}

TEST(LineAimTraceTest, StopsBeforeTheCellItWouldEnterOrNextToABubbleItPassesClose) {
    TraceFixture f({{0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}});
    // Straight up from the middle runs along the edge between the short row's cells (11, 14)
    // and (11, 15) under the ceiling bubble; the first of the two takes it.
    EXPECT_EQ(f.trace(degrees(90)).landingCell, (Pos{11, 14}));
    // Slightly to the right it passes the bubble within 1.3 radii and stops beside it.
    EXPECT_EQ(f.trace(degrees(90), {340, 90}).landingCell, (Pos{11, 15}));
    EXPECT_EQ(f.trace(degrees(90), {380, 90}).landingCell, (Pos{10, 16}));

    // Every aim across the range lands in an empty cell that is in the ceiling row or
    // touches a bubble.
    for (double d = 15.0; d <= 165.0; d += 0.5) {
        const LineAimTrace t = f.trace(degrees(d));
        ASSERT_TRUE(board_rules::isPlayableCell(f.level, t.landingCell)) << d;
        EXPECT_EQ(f.board.at(t.landingCell), 0) << d;
        EXPECT_TRUE(t.landingCell.x == 10 ||
                    !board_rules::occupiedNeighbours(f.board, f.level, t.landingCell).empty())
            << d;
    }
}

TEST(LineAimTraceTest, WallsMirrorTheDirectionAndTwoBouncesGiveItBack) {
    TraceFixture f({std::vector<int>(11, 0)});
    const float a = degrees(60);
    const LineAimTrace one = f.trace(a, {560, 90});
    ASSERT_EQ(one.bounces, 1);
    EXPECT_FLOAT_EQ(one.lastAngle, static_cast<float>(std::numbers::pi - a));
    EXPECT_NEAR(one.dots.front().rotation, 30.0f, 1e-3);
    EXPECT_NEAR(one.dots.back().rotation, -30.0f, 1e-3);
    // The step that meets the wall ends on it, so its midpoint is within a radius of it.
    bool nearWall = false;
    for (const AimDot& dot : one.dots) nearWall = nearWall || dot.position.x > kWidth - 2 * kRadius;
    EXPECT_TRUE(nearWall);

    TraceFixture low({std::vector<int>(11, 0)}, 540.0f);
    const LineAimTrace two = low.trace(degrees(20));
    ASSERT_EQ(two.bounces, 2);
    EXPECT_NEAR(two.lastAngle, degrees(20), 1e-6);

    for (const LineAimTrace& t : {one, two}) {
        EXPECT_TRUE(board_rules::isPlayableCell(f.level, t.landingCell));
        for (const AimDot& dot : t.dots) {
            EXPECT_GE(dot.position.x, kRadius);
            EXPECT_LE(dot.position.x, kWidth - kRadius);
        }
    }
}

TEST(LineAimTraceTest, BrokenAimEndsWithNoLandingCell) {
    TraceFixture f({std::vector<int>(11, 1)});
    const LineAimTrace t = f.trace(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(t.landingCell, NULL_POS);
    EXPECT_LE(t.dots.size(), static_cast<std::size_t>(LineAimTrace::kMaxDots));
}

}  // namespace
