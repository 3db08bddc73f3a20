#include "play/SteerAimTrace.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "BoardFixture.h"
#include "game/BoardRows.h"

namespace {

constexpr float kWidth = 640.0f;
constexpr float kHeight = 908.0f;
constexpr float kRadius = kWidth / 11 / 2;
constexpr float kBottom = 120.0f;
const engine::Vec2 kCannon{320.0f, 120.0f};

float radians(double degrees) {
    return static_cast<float>(degrees * std::numbers::pi / 180.0);
}

// Level rows 0 to 7, blank but for the listed cells (level row, column, type).
LevelConfig::Matrix wheelRows(std::initializer_list<std::array<int, 3>> cells) {
    LevelConfig::Matrix rows;
    for (int r = 0; r < 8; ++r) rows.emplace_back(board_rows::rowWidth(r), 0);
    for (const auto& [r, c, type] : cells)
        rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = type;
    return rows;
}

struct WheelTrace : BoardFixture {
    SteerGeometry geometry;
    explicit WheelTrace(LevelConfig::Matrix rows, float turn = 0)
        : BoardFixture(std::move(rows)), geometry(level, kRadius, kWidth, kHeight) {
        geometry.setHub(cellOf(6, 5), geometry.unturnedPoint(cellOf(6, 5)));
        geometry.addTurn(turn);
    }
    SteerAimTrace trace(double degrees) const {
        return SteerAimTrace::trace(board, level, geometry, kBottom, kCannon, radians(degrees));
    }
};

TEST(SteerAimTraceTest, TheTopBorderSendsThePathBackDown) {
    WheelTrace f(wheelRows({{6, 5, BUBBLE_STEERING}}));
    // Up at 80 degrees past the hub, off the top, and down to the cannon's line.
    const SteerAimTrace t = f.trace(80);
    EXPECT_FLOAT_EQ(t.lastAngle, static_cast<float>(2 * std::numbers::pi - radians(80)));
    EXPECT_GT(t.steps, SteerAimTrace::kMaxDots);
    ASSERT_EQ(t.dots.size(), static_cast<std::size_t>(SteerAimTrace::kMaxDots));
    // Each dot turned along its step: 90 - 80 degrees on the way up.
    EXPECT_NEAR(t.dots[0].rotation, 10.0f, 1e-3);
    // It ends in the free cell it passed just above the cannon's line.
    ASSERT_FALSE(isNullPos(t.landingCell));
    EXPECT_EQ(f.board.at(t.landingCell), 0);
    EXPECT_LT(f.geometry.cellCentre(t.landingCell).y, kBottom + 3 * kRadius);
}

TEST(SteerAimTraceTest, WallsAndTheTopMirrorTheDirectionWithoutFoldingItBack) {
    WheelTrace f(wheelRows({{6, 5, BUBBLE_STEERING}}));
    // 150: left wall (30), right wall (150), top (210), left wall again: -30, heading down right.
    const SteerAimTrace t = f.trace(150);
    EXPECT_NEAR(t.lastAngle, radians(-30), 1e-5);
}

TEST(SteerAimTraceTest, AStraightPathBetweenTwoTouchingBubblesStopsAtThem) {
    // Straight up from the middle runs along the edge between the two cells under the hub:
    // it must meet them, not slip through to the hub.
    WheelTrace f(wheelRows({{6, 5, BUBBLE_STEERING}, {7, 4, BUBBLE_GREEN}, {7, 5, BUBBLE_PURPLE}}));
    const SteerAimTrace t = f.trace(90);
    EXPECT_EQ(t.landingCell, cellOf(8, 5));
    EXPECT_TRUE(t.traceCell == cellOf(7, 4) || t.traceCell == cellOf(7, 5));
}

TEST(SteerAimTraceTest, OnATurnedWheelThePathEndsInAFreeCellBesideABubble) {
    const auto rows = wheelRows({{5, 4, 1},
                                 {5, 5, 2},
                                 {6, 4, 3},
                                 {6, 5, BUBBLE_STEERING},
                                 {6, 6, 1},
                                 {7, 4, 2},
                                 {7, 5, 3},
                                 {4, 4, 1},
                                 {4, 5, 2},
                                 {4, 6, 3}});
    for (float turn : {0.0f, 30.0f, 200.0f}) {
        WheelTrace f(rows, turn);
        for (double aim = 16; aim <= 164; aim += 4) {
            SCOPED_TRACE(testing::Message() << "turned " << turn << ", aimed at " << aim);
            const SteerAimTrace t = f.trace(aim);
            ASSERT_FALSE(isNullPos(t.landingCell));
            EXPECT_EQ(f.board.at(t.landingCell), 0);
            // Unless it came down to the cannon's line, a bubble is next to it.
            if (f.geometry.cellCentre(t.landingCell).y > kBottom + 3 * kRadius) {
                EXPECT_FALSE(
                    board_rules::occupiedNeighbours(f.board, f.level, t.landingCell).empty());
            }
        }
    }
}

}  // namespace
