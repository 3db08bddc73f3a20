/*
 * Pins down the geometry and the connectivity rules of the bubble board: which cells exist, which
 * ones touch, which bubbles form a group and which lose their hold on the ceiling. Most tests lay
 * a small level out through BoardFixture, which puts level cell (0, 0) at board cell (10, 10), and
 * then query the rules on that board. The neighbour order checked early on also decides the
 * discovery order that the group tests expect.
 */
#include "play/BoardRules.h"

#include <gtest/gtest.h>

#include <vector>

#include "BoardFixture.h"
#include "engine/EngineHarness.h"
#include "game/BoardRows.h"

namespace {

using board_rules::cellsCutFromCeiling;
using board_rules::sameTypeGroup;

constexpr int R = BUBBLE_RED, B = BUBBLE_BLUE, G = BUBBLE_GREEN;

TEST(BoardMatrixTest, CellsOutsideReadEmptyAndAreNeverWritten) {
    BoardMatrix<int> board;
    // Each position breaks one bound of the 400 by 30 board or is NULL_POS. With plain row-major
    // indexing, (0, 30) would land on (1, 0) and (5, -1) on (4, 29).
    for (Pos outside : {NULL_POS, Pos{400, 0}, Pos{0, 30}, Pos{-1, 5}, Pos{5, -1}}) {
        EXPECT_FALSE(board.set(outside, 7));
        EXPECT_EQ(board.at(outside), 0);
    }
    EXPECT_TRUE(board.set(Pos{399, 29}, 7));
    EXPECT_EQ(board.at(Pos{399, 29}), 7);
    EXPECT_TRUE(board.set(Pos{0, 0}, 3));
    EXPECT_EQ(board.at(Pos{0, 0}), 3);
    // The neighbours of the corners wrap nowhere.
    EXPECT_EQ(board.at(Pos{0, 29}), 0);
    EXPECT_EQ(board.at(Pos{399, 0}), 0);
}

// The order is left, right, the two cells in the row nearer the ceiling, then the two in the row
// below. A short row sits half a cell to the right, so column 15 touches columns 14 and 15 from a
// full row, but 15 and 16 from a short one.
TEST(BoardRulesTest, NeighboursInOrderForFullAndShortRows) {
    const std::array<Pos, 6> full{Pos{12, 14}, Pos{12, 16}, Pos{11, 14},
                                  Pos{11, 15}, Pos{13, 14}, Pos{13, 15}};
    EXPECT_EQ(board_rules::neighbourCells(Pos{12, 15}, true), full);
    const std::array<Pos, 6> shortRow{Pos{11, 14}, Pos{11, 16}, Pos{10, 15},
                                      Pos{10, 16}, Pos{12, 15}, Pos{12, 16}};
    EXPECT_EQ(board_rules::neighbourCells(Pos{11, 15}, false), shortRow);
}

// Fullness alternates from the level's first row at board row 10, so a 10-cell first row swaps the
// two kinds.
TEST(BoardRulesTest, RowKindFollowsTheLevelsFirstRow) {
    BoardFixture wideFirst({std::vector<int>(11, R), std::vector<int>(10, R)});
    EXPECT_TRUE(board_rules::isFullRow(wideFirst.level, 10));
    EXPECT_FALSE(board_rules::isFullRow(wideFirst.level, 11));
    BoardFixture narrowFirst({std::vector<int>(10, R), std::vector<int>(11, R)});
    EXPECT_FALSE(board_rules::isFullRow(narrowFirst.level, 10));
    EXPECT_TRUE(board_rules::isFullRow(narrowFirst.level, 11));

    EXPECT_TRUE(board_rules::isPlayableCell(wideFirst.level, Pos{10, 20}));
    // A full row spans columns 10 to 20 and a short one stops at 19, so column 20 exists in row 10
    // but not in row 11.
    EXPECT_FALSE(board_rules::isPlayableCell(wideFirst.level, Pos{11, 20}));
    // Playable rows run on to the board's last row, far below the two rows this level defines.
    EXPECT_TRUE(board_rules::isPlayableCell(wideFirst.level, Pos{399, 10}));
    for (Pos outside : {NULL_POS, Pos{9, 12}, Pos{400, 12}, Pos{12, 9}, Pos{12, 21}})
        EXPECT_FALSE(board_rules::isPlayableCell(wideFirst.level, outside));
}

TEST(BoardRulesTest, OccupiedNeighboursOfAnOutsideCellAreNone) {
    BoardFixture f({std::vector<int>(11, R)});
    EXPECT_TRUE(board_rules::occupiedNeighbours(f.board, f.level, NULL_POS).empty());
    // The cell itself is empty; its two neighbours in the ceiling row, (10, 12) and (10, 13), are
    // the ones counted.
    EXPECT_EQ(board_rules::occupiedNeighbours(f.board, f.level, Pos{11, 12}).size(), 2u);
}

// `landing` already holds the shot bubble in `rows`, and `group` is compared in order, not as a
// set.
struct GroupCase {
    const char* name;
    LevelConfig::Matrix rows;
    Pos landing;
    std::vector<Pos> group;
};

class SameTypeGroupTest : public ::testing::TestWithParam<GroupCase> {};

TEST_P(SameTypeGroupTest, GroupInDiscoveryOrder) {
    const GroupCase& c = GetParam();
    BoardFixture f(c.rows);
    EXPECT_EQ(sameTypeGroup(f.board, f.level, c.landing, f.board.at(c.landing)), c.group);
}

// In the depth-first case the walk goes right to (1,1), up to (0,1), left to (0,0) and then to
// (0,2); a breadth-first search would list (0,0) before (0,1). In the rainbow case, 16 at (1,1)
// takes the red at (1,0), whose own walk finds (0,1), and then the stone 12 at (1,2), while 20 at
// (0,2) stays out.
INSTANTIATE_TEST_SUITE_P(
    Cases, SameTypeGroupTest,
    ::testing::Values(
        // The shot (landing cell first) and two touching reds: three.
        GroupCase{"three",
                  {{R, R, B, 0, 0, 0, 0, 0, 0, 0, 0}, {R, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                  cellOf(1, 0),
                  {cellOf(1, 0), cellOf(0, 0), cellOf(0, 1)}},
        GroupCase{"two stays two",
                  {{R, B, B, 0, 0, 0, 0, 0, 0, 0, 0}, {R, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                  cellOf(1, 0),
                  {cellOf(1, 0), cellOf(0, 0)}},
        // Depth first: (0,1) is reached through (0,0)'s walk before the landing cell's
        // second neighbour is looked at.
        GroupCase{"depth first",
                  {{R, R, R, 0, 0, 0, 0, 0, 0, 0, 0}, {R, R, 0, 0, 0, 0, 0, 0, 0, 0}},
                  cellOf(1, 0),
                  {cellOf(1, 0), cellOf(1, 1), cellOf(0, 1), cellOf(0, 0), cellOf(0, 2)}},
        // A rainbow joins each neighbour's own group but not a hub.
        GroupCase{"rainbow",
                  {{G, R, 20, 0, 0, 0, 0, 0, 0, 0, 0}, {R, 16, 12, 0, 0, 0, 0, 0, 0, 0}},
                  cellOf(1, 1),
                  {cellOf(1, 1), cellOf(1, 0), cellOf(0, 1), cellOf(1, 2)}},
        // Stones match stones only.
        GroupCase{"stones",
                  {{12, 12, R, 0, 0, 0, 0, 0, 0, 0, 0}, {12, R, 0, 0, 0, 0, 0, 0, 0, 0}},
                  cellOf(1, 0),
                  {cellOf(1, 0), cellOf(0, 0), cellOf(0, 1)}}),
    [](const auto& info) { return harness::caseName(info.param.name); });

// The walk starts in the last row and must reach all 4095 bubbles, 195 rows of 11 and 195 of 10.
// One nested call per bubble could go thousands deep.
TEST(BoardRulesTest, AGroupAsLargeAsTheBoardNeedsNoDeepCallStack) {
    LevelConfig::Matrix rows;
    for (int r = 0; r < LevelConfig::MAX_ROWS; ++r)
        rows.push_back(std::vector<int>(board_rows::rowWidth(r), B));
    BoardFixture f(rows);
    EXPECT_EQ(sameTypeGroup(f.board, f.level, cellOf(389, 0), B).size(), 195u * 11 + 195u * 10);

    BoardMatrix<int> marks;
    EXPECT_TRUE(cellsCutFromCeiling(f.board, f.level, marks).empty());
    // The last cell of the bottom row shows that support travels the whole height from the
    // ceiling.
    EXPECT_EQ(marks.at(cellOf(389, 9)), board_rules::kMarkSupported);
}

// Support ignores colour: it passes from (0,9) through (1,8) and (2,8) to (3,8). BoardFixture
// stores the iced -R as plain R on the board, while the level is given the signed value.
TEST(BoardRulesTest, CutLooseCellsInRowMajorOrder) {
    // The reds of row 2 and the blue below them touch nothing that reaches the ceiling. The
    // green at the bottom hangs through a stone and an iced red and stays.
    BoardFixture f({{B, 0, 0, 0, 0, 0, 0, 0, 0, G, 0},
                    {0, 0, 0, 0, 0, 0, 0, 0, 12, 0},
                    {R, R, 0, 0, 0, 0, 0, 0, -R, 0, 0},
                    {B, 0, 0, 0, 0, 0, 0, 0, G, 0}});
    BoardMatrix<int> marks;
    const std::vector<Pos> loose = cellsCutFromCeiling(f.board, f.level, marks);
    EXPECT_EQ(loose, (std::vector<Pos>{cellOf(2, 0), cellOf(2, 1), cellOf(3, 0)}));
    // An empty cell gets its own mark even in the ceiling row, so support is recorded for bubbles
    // alone.
    EXPECT_EQ(marks.at(cellOf(0, 1)), board_rules::kMarkEmpty);
    EXPECT_EQ(marks.at(cellOf(3, 8)), board_rules::kMarkSupported);
}

// Each red touches a blue of the ceiling row, which is enough to hold it although the colours
// differ.
TEST(BoardRulesTest, EverythingHangingFromTheCeilingIsSupported) {
    BoardFixture f({{B, B, B, 0, 0, 0, 0, 0, 0, 0, 0}, {R, 0, R, 0, 0, 0, 0, 0, 0, 0}});
    BoardMatrix<int> marks;
    EXPECT_TRUE(cellsCutFromCeiling(f.board, f.level, marks).empty());
}

}  // namespace
