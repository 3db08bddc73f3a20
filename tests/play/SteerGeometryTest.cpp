#include "play/SteerGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "BoardFixture.h"
#include "engine/core/Random.h"
#include "play/LineGeometry.h"
#include "game/BoardRows.h"

namespace {

constexpr float kWidth = 640.0f;
constexpr float kHeight = 908.0f;
constexpr float kRadius = kWidth / 11 / 2;

// A level whose hub sits at level cell (hubRow, hubColumn); rows alternate 11 and 10 cells.
LevelConfig::Matrix hubAt(int hubRow, int hubColumn, bool firstRowFull = true) {
    LevelConfig::Matrix rows;
    for (int r = 0; r <= hubRow; ++r)
        rows.push_back(std::vector<int>(board_rows::rowWidth(firstRowFull ? r : r + 1), 1));
    rows[static_cast<std::size_t>(hubRow)][static_cast<std::size_t>(hubColumn)] = BUBBLE_STEERING;
    return rows;
}

struct WheelFixture : BoardFixture {
    SteerGeometry geometry;
    explicit WheelFixture(LevelConfig::Matrix rows, Pos hub = cellOf(6, 5))
        : BoardFixture(std::move(rows)), geometry(level, kRadius, kWidth, kHeight) {
        geometry.setHub(hub, geometry.unturnedPoint(hub));
    }
};

// Every cell whose square holds the point, of the rows that reach the panel's field.
std::set<std::pair<int, int>> holdingCells(const SteerGeometry& g, engine::Vec2 m) {
    std::set<std::pair<int, int>> found;
    const float r = g.radius();
    for (int row = 0; row < 45; ++row) {
        for (int col = 0; col < BoardMatrix<int>::kColumns; ++col) {
            const engine::Vec2 q = g.cellCentre(Pos{row, col});
            if (q.x - r < m.x && m.x < q.x + r && q.y - r < m.y && m.y < q.y + r)
                found.insert({row, col});
        }
    }
    return found;
}

// The hex distance of two cells, by walking neighbours.
int stepsBetween(const LevelConfig& level, Pos from, Pos to) {
    std::vector<Pos> frontier{from};
    BoardMatrix<int> seen;
    seen.set(from, 1);
    for (int steps = 0; !frontier.empty(); ++steps) {
        std::vector<Pos> next;
        for (Pos p : frontier) {
            if (p == to)
                return steps;
            for (Pos n : board_rules::neighbourCells(p, board_rules::isFullRow(level, p.x))) {
                if (BoardMatrix<int>::contains(n) && !seen.at(n)) {
                    seen.set(n, 1);
                    next.push_back(n);
                }
            }
        }
        frontier = next;
    }
    return -1;
}

TEST(SteerGeometryTest, AnUnturnedWheelIsDrawnLikeTheLineModeBoard) {
    WheelFixture f(hubAt(6, 5));
    LineGeometry line(f.level, kRadius, kWidth, kHeight);
    for (Pos cell : {cellOf(0, 0), cellOf(1, 0), cellOf(6, 4), cellOf(9, 9), cellOf(13, 10)}) {
        const engine::Vec2 steer = f.geometry.cellCentre(cell);
        const engine::Vec2 flat = line.cellCentre(cell);
        EXPECT_NEAR(steer.x, flat.x, 1e-3) << cell.x << "," << cell.y;
        EXPECT_NEAR(steer.y, flat.y, 1e-3) << cell.x << "," << cell.y;
    }
    EXPECT_EQ(f.geometry.cellCentre(cellOf(6, 5)),
              engine::Vec2(11 * kRadius, kHeight - kRadius - 6 * kRadius * 1.7320508f));
    EXPECT_FLOAT_EQ(f.geometry.leftBorder(), kRadius);
    EXPECT_FLOAT_EQ(f.geometry.rightBorder(), kWidth - kRadius);
    EXPECT_FLOAT_EQ(f.geometry.topBorder(), kHeight - kRadius);
}

TEST(SteerGeometryTest, PositiveTurnsAreClockwiseAboutTheHub) {
    WheelFixture f(hubAt(6, 5));
    const engine::Vec2 hub = f.geometry.hubPosition();
    const float d = 2 * kRadius;  // the cell right of the hub
    struct Case {
        float turn;
        engine::Vec2 offset;
    };
    for (const Case& c : {Case{90, {0, -d}}, Case{180, {-d, 0}}, Case{-90, {0, d}},
                          Case{360 + 90, {0, -d}}, Case{30, {d * 0.8660254f, -d / 2}}}) {
        SteerGeometry g = f.geometry;
        g.addTurn(c.turn);
        const engine::Vec2 at = g.cellCentre(cellOf(6, 6));
        EXPECT_NEAR(at.x, hub.x + c.offset.x, 1e-3) << c.turn;
        EXPECT_NEAR(at.y, hub.y + c.offset.y, 1e-3) << c.turn;
        // The hub turns in place.
        EXPECT_EQ(g.cellCentre(cellOf(6, 5)), hub);
        // A point carried by the same turn lands where its cell is drawn.
        const engine::Vec2 carried =
            f.geometry.turnedAboutHub(f.geometry.cellCentre(cellOf(2, 3)), c.turn);
        EXPECT_NEAR(carried.distance(g.cellCentre(cellOf(2, 3))), 0.0f, 1e-3) << c.turn;
    }
    // The hub's own point has no direction and stays put.
    EXPECT_EQ(f.geometry.turnedAboutHub(hub, 45), hub);
}

TEST(SteerGeometryTest, RingsGoRoundTheHubAtTheirDistance) {
    for (bool hubInFullRow : {true, false}) {
        const int hubRow = hubInFullRow ? 6 : 7;
        WheelFixture f(hubAt(hubRow, 5), cellOf(hubRow, 5));
        const Pos hub = cellOf(hubRow, 5);
        EXPECT_EQ(f.geometry.ring(0), std::vector<Pos>{hub});
        std::set<std::pair<int, int>> listed;
        for (int n = 1; n <= 5; ++n) {
            const std::vector<Pos> ring = f.geometry.ring(n);
            ASSERT_EQ(ring.size(), static_cast<std::size_t>(6 * n + 1)) << n;
            EXPECT_EQ(ring.front(), (Pos{hub.x, hub.y - n}));
            EXPECT_EQ(ring.front(), ring.back());
            std::set<std::pair<int, int>> distinct;
            for (Pos p : ring) {
                EXPECT_EQ(stepsBetween(f.level, hub, p), n) << n << ": " << p.x << "," << p.y;
                distinct.insert({p.x, p.y});
            }
            // Every cell at that distance, once.
            EXPECT_EQ(distinct.size(), static_cast<std::size_t>(6 * n)) << n;
            listed.insert(distinct.begin(), distinct.end());
        }
        EXPECT_EQ(listed.size(), 90u);
    }
    WheelFixture f(hubAt(6, 5));
    EXPECT_TRUE(f.geometry.ring(-1).empty());
}

TEST(SteerGeometryTest, TheCellUnderAPointIsOneThatHoldsItWheneverOneDoes) {
    engine::Random::seed(11);
    for (float turn : {0.0f, 30.0f, 200.0f, -47.5f}) {
        WheelFixture f(hubAt(6, 5));
        f.geometry.addTurn(turn);
        for (int i = 0; i < 600; ++i) {
            const engine::Vec2 m(static_cast<float>(drand48() * 700 - 30),
                                 static_cast<float>(drand48() * 1000 - 50));
            const Pos found = f.geometry.cellAt(m);
            const auto holding = holdingCells(f.geometry, m);
            if (holding.empty()) {
                EXPECT_TRUE(isNullPos(found)) << turn << ": " << m.x << "," << m.y;
            } else {
                EXPECT_TRUE(holding.count({found.x, found.y})) << turn << ": " << m.x << "," << m.y;
            }
        }
        // A cell's own centre lies in its square and in no other.
        for (int n = 0; n <= 9; ++n) {
            for (Pos cell : f.geometry.ring(n))
                EXPECT_EQ(f.geometry.cellAt(f.geometry.cellCentre(cell)), cell) << turn;
        }
    }
}

TEST(SteerGeometryTest, AHubAtTheCornerNeverNamesACellOutsideTheBoard) {
    // The hub in the top left cell: its rings run off the matrix above and to the left, and
    // the field's far corner lies 19 rings away, where a ring's mid-side cells are nearer
    // the hub than the two rings either side of the point's distance.
    WheelFixture f(hubAt(0, 0), cellOf(0, 0));
    for (float turn : {0.0f, 33.0f, 150.0f, 270.0f}) {
        SteerGeometry g = f.geometry;
        g.addTurn(turn);
        for (int n = 0; n <= 20; ++n) {
            for (Pos cell : g.ring(n)) {
                const Pos found = g.cellAt(g.cellCentre(cell));
                if (BoardMatrix<int>::contains(cell))
                    EXPECT_EQ(found, cell) << turn;
                else
                    EXPECT_TRUE(BoardMatrix<int>::contains(found) || isNullPos(found)) << turn;
            }
        }
        // Every point of the field finds a cell of the matrix, or none.
        for (float x = 0; x <= kWidth; x += 37) {
            for (float y = 0; y <= kHeight; y += 41) {
                const Pos found = g.cellAt({x, y});
                EXPECT_TRUE(isNullPos(found) || BoardMatrix<int>::contains(found));
            }
        }
    }
}

TEST(SteerGeometryTest, RowsAboveTheLevelAlternateOn) {
    // A level whose first row is short: the rows above it must still alternate.
    for (bool firstRowFull : {true, false}) {
        WheelFixture f(hubAt(1, 4, firstRowFull), cellOf(1, 4));
        for (int row = 0; row < 14; ++row) {
            EXPECT_NE(board_rules::isFullRow(f.level, row),
                      board_rules::isFullRow(f.level, row + 1))
                << row;
            EXPECT_EQ(board_rules::isFullRow(f.level, row),
                      board_rules::isFullRow(f.level, row + 10))
                << row;
        }
    }
}

TEST(SteerGeometryTest, BrokenPointsAndRadiiFindNoCell) {
    WheelFixture f(hubAt(6, 5));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (engine::Vec2 m :
         {engine::Vec2(nan, 300), engine::Vec2(300, inf), engine::Vec2(1e30f, 1e30f)})
        EXPECT_TRUE(isNullPos(f.geometry.cellAt(m)));
    SteerGeometry flat(f.level, 0.0f, kWidth, kHeight);
    EXPECT_TRUE(isNullPos(flat.cellAt({300, 300})));
}

}  // namespace
