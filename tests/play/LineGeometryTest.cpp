/*
 * Checks the mapping between board cells and points on the panel in both directions, including the
 * shift caused by scrolling. Cell centres are compared with worked-out positions, and the
 * point-to-cell lookup is compared with a plain scan over the rows and columns, which serves as
 * the reference. The last test pins down the awkward points: overlapping rows, shared edges,
 * points far away and values that are not numbers.
 */
#include "play/LineGeometry.h"

#include <gtest/gtest.h>

#include <limits>

#include "BoardFixture.h"
#include "engine/core/Random.h"

namespace {

constexpr float kWidth = 640.0f;
constexpr float kHeight = 900.0f;
// Eleven bubbles side by side fill the panel width, which makes the radius about 29.09.
constexpr float kRadius = kWidth / 11 / 2;

// What the cell lookup must answer: the first cell of the row-major scan whose square holds
// the point strictly inside.
Pos scanForCell(const LineGeometry& geometry, engine::Vec2 m) {
    // Rows are only about 1.73 radii apart while the squares are 2 radii high, so the squares of
    // adjacent rows overlap. Scanning from the top gives such a point to the upper row. A NaN
    // coordinate fails each comparison and falls through to NULL_POS.
    const float r = geometry.radius();
    for (int row = 10; row <= 399; ++row) {
        // Column 20 is scanned in short rows too, so the lookup is purely geometric and can answer
        // a cell that isPlayableCell rejects.
        for (int col = 10; col <= 20; ++col) {
            const engine::Vec2 q = geometry.cellCentre(Pos{row, col});
            if (q.x - r < m.x && m.x < q.x + r && q.y - r < m.y && m.y < q.y + r)
                return Pos{row, col};
        }
    }
    return NULL_POS;
}

TEST(LineGeometryTest, RowsHangFromThePanelTop) {
    BoardFixture f({std::vector<int>(11, 1), std::vector<int>(10, 1)});
    LineGeometry geometry(f.level, kRadius, kWidth, kHeight);
    EXPECT_EQ(geometry.cellCentre(Pos{10, 10}), engine::Vec2(kRadius, kHeight - kRadius));
    const engine::Vec2 second = geometry.cellCentre(Pos{11, 10});
    EXPECT_FLOAT_EQ(second.x, 2 * kRadius);
    EXPECT_FLOAT_EQ(second.y, kHeight - kRadius - kRadius * 1.7320508f);
    EXPECT_FLOAT_EQ(geometry.rowHeight(), kRadius * 1.7320508f);
    EXPECT_FLOAT_EQ(geometry.cellCentre(Pos{10, 20}).x, kWidth - kRadius);

    // Scrolling by 4 lines raises the cells and the top border by four row heights and leaves the
    // side borders where they were.
    geometry.setScrolledLines(4);
    EXPECT_FLOAT_EQ(geometry.cellCentre(Pos{10, 10}).y,
                    kHeight - kRadius + 4 * geometry.rowHeight());
    EXPECT_FLOAT_EQ(geometry.topBorder(), kHeight - kRadius + 4 * geometry.rowHeight());
    EXPECT_FLOAT_EQ(geometry.leftBorder(), kRadius);
    EXPECT_FLOAT_EQ(geometry.rightBorder(), kWidth - kRadius);
}

TEST(LineGeometryTest, CellUnderAPointMatchesTheScanEverywhere) {
    BoardFixture wideFirst({std::vector<int>(11, 1)});
    BoardFixture narrowFirst({std::vector<int>(10, 1)});
    engine::Random::seed(7);
    for (BoardFixture* f : {&wideFirst, &narrowFirst}) {
        for (int lines : {0, 3}) {
            LineGeometry geometry(f->level, kRadius, kWidth, kHeight);
            geometry.setScrolledLines(lines);
            for (int i = 0; i < 4000; ++i) {
                // The points range from -30 to 670 across and from -50 to 950 up, so some fall
                // outside the 640 by 900 panel on each side.
                const engine::Vec2 m(static_cast<float>(drand48() * 700 - 30),
                                     static_cast<float>(drand48() * 1000 - 50));
                ASSERT_EQ(geometry.cellAt(m), scanForCell(geometry, m)) << m.x << "," << m.y;
            }
            // Centres, cell corners and the edges between cells, where the strict test and
            // the upper row's priority decide.
            for (int row = 10; row < 16; ++row) {
                for (int col = 10; col <= 20; ++col) {
                    const engine::Vec2 q = geometry.cellCentre(Pos{row, col});
                    for (float dx : {-kRadius, -kRadius / 2, 0.0f, kRadius / 2, kRadius}) {
                        for (float dy : {-kRadius, -0.6f * kRadius, 0.0f, 0.6f * kRadius}) {
                            const engine::Vec2 m = q + engine::Vec2(dx, dy);
                            ASSERT_EQ(geometry.cellAt(m), scanForCell(geometry, m))
                                << m.x << "," << m.y;
                        }
                    }
                }
            }
        }
    }
}

TEST(LineGeometryTest, OverlapGoesToTheUpperRowAndFarPointsToNoCell) {
    BoardFixture f({std::vector<int>(11, 1)});
    LineGeometry geometry(f.level, kRadius, kWidth, kHeight);
    // The point is 0.95 radii below the centre of (10, 11) and about 0.78 radii above the centre
    // of (11, 11), half a radius sideways from both, so it lies inside both squares.
    const engine::Vec2 between =
        geometry.cellCentre(Pos{10, 11}) + engine::Vec2(0.5f * kRadius, -0.95f * kRadius);
    EXPECT_EQ(geometry.cellAt(between), (Pos{10, 11}));
    EXPECT_EQ(geometry.cellAt({kWidth / 2, kHeight + 2 * kRadius}), NULL_POS);

    // The middle of the board lies on the edge between two cells of a short row, in neither
    // square; the nearest cell, first in scan order, takes it.
    const engine::Vec2 edge(kWidth / 2, geometry.cellCentre(Pos{11, 14}).y);
    EXPECT_EQ(geometry.cellAt(edge), NULL_POS);
    EXPECT_EQ(geometry.cellAtOrNearest(edge), (Pos{11, 14}));
    EXPECT_EQ(geometry.cellAtOrNearest(between), (Pos{10, 11}));
    // The nearest-cell fallback has a limited reach: this point is 3 radii above the centres of
    // the top row and still gets no cell.
    EXPECT_EQ(geometry.cellAtOrNearest({kWidth / 2, kHeight + 2 * kRadius}), NULL_POS);
    EXPECT_EQ(geometry.cellAt({-5 * kRadius, 100}), NULL_POS);
    // Converting a float this large, or a NaN, to an int is undefined in C++, so such points have
    // to be turned away before a row or column number is made from them.
    EXPECT_EQ(geometry.cellAt({1e30f, -1e30f}), NULL_POS);
    EXPECT_EQ(geometry.cellAt({std::numeric_limits<float>::quiet_NaN(), 0}), NULL_POS);
}

}  // namespace
