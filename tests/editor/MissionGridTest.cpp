/*
 * Checks the mission editor's grid in three ways: how it is saved to and filled from a level
 * matrix, how its cells map to points on the board, and what the random generators put on it. Even
 * rows hold 11 cells and odd rows 10. The generator tests seed the shared engine::Random right
 * before each board, so a board follows from its seed, then send it through a LevelConfig, level
 * text and LevelImporter.
 */
#include "editor/MissionGrid.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/DataCenter.h"
#include "editor/LevelImporter.h"
#include "editor/MissionGenerators.h"
#include "editor/MissionGeometry.h"
#include "engine/LogCapture.h"
#include "engine/core/Random.h"
#include "game/BoardRows.h"

namespace {

std::vector<int> row(int width, int value) {
    return std::vector<int>(static_cast<size_t>(width), value);
}

TEST(MissionGridTest, SavedMatrixKeepsLeadingBlankRowsAndEndsAtTheFirstGap) {
    MissionGrid grid;
    // Rows 3 to 7 are filled and row 8 stays empty, so the saved matrix has rows 0 to 7, eight in
    // all. The blue bubble in row 9 lies past the gap and is not saved.
    for (int r = 3; r <= 7; ++r) {
        grid.set(r, 0, BUBBLE_RED);
    }
    grid.set(9, 4, BUBBLE_BLUE);
    grid.set(3, 10, -BUBBLE_GREEN);  // an odd row has no 11th cell
    grid.set(4, 10, -BUBBLE_GREEN);
    EXPECT_EQ(grid.at(3, 10), 0);
    const LevelConfig::Matrix matrix = grid.toMatrix();
    ASSERT_EQ(matrix.size(), 8u);
    for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(matrix[static_cast<size_t>(r)].size(), board_rows::rowWidth(static_cast<size_t>(r))) << r;
    }
    EXPECT_EQ(matrix[0], row(11, 0));
    EXPECT_EQ(matrix[3], (std::vector<int>{4, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(matrix[4], (std::vector<int>{4, 0, 0, 0, 0, 0, 0, 0, 0, 0, -2}));

    EXPECT_EQ(MissionGrid().toMatrix().size(), static_cast<size_t>(LevelConfig::MAX_ROWS))
        << "an empty grid is all blank rows, as many as the board holds";
}

TEST(MissionGridTest, ALevelIsLaidOnTheGridInTheEditorsLayoutAndCutToIt) {
    harness::LogCapture log;
    // A 10-cell first row still goes into the editor's wide row 0; the 11th cell of its odd
    // rows has no place.
    const MissionGrid narrowFirst =
        MissionGrid::fromMatrix({row(10, 1), row(11, 2), row(10, 3)}, 4);
    EXPECT_EQ(narrowFirst.at(0, 9), 1);
    EXPECT_EQ(narrowFirst.at(0, 10), 0);
    EXPECT_EQ(narrowFirst.at(1, 9), 2);
    EXPECT_EQ(narrowFirst.at(1, 10), 0);
    EXPECT_EQ(narrowFirst.toMatrix()[0], (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(log.count("level 4 has bubbles where the editor's rows"), 1u);

    // Too big both ways: 13 cells a row, and 400 rows for a grid of 390. So many lost bubbles
    // still make a single warning for the level.
    LevelConfig::Matrix tall(400, row(13, 5));
    const MissionGrid cut = MissionGrid::fromMatrix(tall, 9);
    EXPECT_EQ(log.count("level 9 has bubbles where the editor's rows"), 1u);
    // Row 388 is even and row 389 odd, so their last cells are 10 and 9. Row 390 is off the grid,
    // where at() answers 0.
    EXPECT_EQ(cut.at(388, 10), 5);
    EXPECT_EQ(cut.at(389, 9), 5);
    EXPECT_EQ(cut.at(389, 10), 0);
    EXPECT_EQ(cut.at(390, 0), 0);
    const LevelConfig::Matrix saved = cut.toMatrix();
    EXPECT_EQ(saved.size(), 390u);
    EXPECT_EQ(saved.back(), row(10, 5));

    // Blank cells beyond a row are nothing lost.
    log.clear();
    EXPECT_EQ(MissionGrid::fromMatrix({row(11, 5), row(11, 0), row(14, 0)}, 9).toMatrix().size(),
              1u);
    EXPECT_EQ(log.count("has bubbles where"), 0u);
}

TEST(MissionGeometryTest, EveryCellIsFoundAtItsCentreAndNothingOffTheBoard) {
    // Eleven diameters fill the 640 width of an even row, so the radius is about 29.09. Odd rows
    // start one radius further right, and rows lie radius times the square root of 3 apart: row 3
    // is centred near y = 555.75.
    const float radius = 640.0f / 22;
    const MissionGeometry geometry(radius, 736.0f);
    EXPECT_EQ(geometry.position(0, 0), engine::Vec2(radius, 736.0f - radius));
    EXPECT_FLOAT_EQ(geometry.position(1, 0).x, 2 * radius);
    EXPECT_FLOAT_EQ(geometry.position(3, 9).y, 736.0f - (radius + radius * 1.7320508f * 3));
    // In a Pos, x is the row and y the cell. The list takes both ends of a wide and a narrow row,
    // and the last two rows of the grid.
    const Pos cells[] = {{0, 0}, {0, 10}, {1, 0}, {1, 9}, {12, 5}, {200, 3}, {389, 0}, {388, 10}};
    for (const Pos& cell : cells) {
        EXPECT_EQ(geometry.cellAt(geometry.position(cell.x, cell.y)), cell)
            << cell.x << "," << cell.y;
    }
    // The square around a centre is open: its edge belongs to no cell of that row.
    EXPECT_EQ(geometry.cellAt({0.0f, 736.0f - radius}), NULL_POS);
    EXPECT_EQ(geometry.cellAt({640.0f, geometry.position(1, 9).y}), NULL_POS);
    EXPECT_EQ(geometry.cellAt({320.0f, 800.0f}), NULL_POS);
    EXPECT_EQ(geometry.cellAt(geometry.position(389, 0) - engine::Vec2(0.0f, radius)), NULL_POS);
    EXPECT_EQ(MissionGeometry::ringDistance(6, 5, 6, 7), 2);
    // Not a count of steps: along a row the result is the difference of the cells (7 - 5 = 2), but
    // the touching cell in the next row, its centre one diameter away, gets 0.
    EXPECT_EQ(MissionGeometry::ringDistance(6, 5, 7, 5), 0);
    EXPECT_EQ(MissionGeometry::ringDistance(6, 5, 6, 0), 5);
}

struct Generator {
    const char* name;
    MissionGrid (*make)();
    int maxRows;           // rows that may hold bubbles
    std::set<int> values;  // what a cell other than the wheel's centre may hold
    bool wheel;
};

const std::set<int> kColours{1, 2, 3, 4, 6};
std::set<int> join(std::set<int> a, const std::set<int>& b) {
    a.insert(b.begin(), b.end());
    return a;
}
const std::set<int> kIcedColours{-1, -2, -3, -4, -6};

// Has to come after the sets it joins: objects with run-time initialisers in one file are built in
// the order they are written.
const Generator kGenerators[] = {
    {"random1", &MissionGenerators::random1, 59, join(kColours, {11, 12, 13, 15}), false},
    {"random2", &MissionGenerators::random2, 20, kColours, true},
    {"random3", &MissionGenerators::random3, 49,
     join(join(kColours, kIcedColours), {11, 12, 13, 15}), false},
    {"random4", &MissionGenerators::random4, 20, join(join(kColours, kIcedColours), {11, 12, 13}),
     true},
};

// Every board a generator makes is a level the game can read: saved, it keeps the row rule and
// the board's height and holds only known bubbles. Each keeps to its own design as well.
TEST(MissionGeneratorsTest, EveryBoardIsAPlayableLevelOfItsDesign) {
    for (const Generator& g : kGenerators) {
        SCOPED_TRACE(g.name);
        // Gathered over all 300 boards and compared with g.values at the end, so a design value
        // that never turns up fails the test as well as a stray one.
        std::set<int> seenValues;
        int tallest = 0;
        for (long n = 1; n <= 300; ++n) {
            const long seed = n * 104729;
            engine::Random::seed(seed);
            const MissionGrid grid = g.make();
            int lastRow = -1;
            for (int r = 0; r < MissionGrid::ROWS; ++r) {
                for (int c = 0; c < MissionGrid::CELLS; ++c) {
                    const int value = grid.at(r, c);
                    if (value == 0) {
                        continue;
                    }
                    lastRow = r;
                    // The centre is tested on its own because the steering bubble is not in
                    // values.
                    if (g.wheel && r == MissionGenerators::WHEEL_ROW &&
                        c == MissionGenerators::WHEEL_CELL) {
                        EXPECT_EQ(value, BUBBLE_STEERING);
                        continue;
                    }
                    seenValues.insert(value);
                    EXPECT_EQ(g.values.count(value), 1u) << value << " at " << r << "," << c;
                    if (g.wheel) {
                        EXPECT_LT(MissionGeometry::ringDistance(r, c, 6, 5), 5) << r << "," << c;
                    }
                }
            }
            tallest = std::max(tallest, lastRow + 1);
            EXPECT_LE(lastRow + 1, g.maxRows);
            if (g.wheel) {
                EXPECT_EQ(grid.at(6, 5), BUBBLE_STEERING);
            }

            LevelConfig config;
            config.setMaxUseBubble(40);
            config.setBubbleMarix(grid.toMatrix());
            // Wraps the single level in a levels array and reads it back through the importer. A
            // refusal stops the test and prints the seed that makes the same board again.
            const LevelImporter::Result check = LevelImporter::check(
                "{\"levels\":[" + DataCenter::writeLevelText(1, config) + "]}");
            ASSERT_EQ(check.taken.size(), 1u)
                << "seed " << seed << ": "
                << (check.refused.empty() ? "" : check.refused[0].reason);
            EXPECT_EQ(config.getPlayType(), g.wheel ? PLAY_TYPE_STEER : PLAY_TYPE_LINE);
        }
        EXPECT_EQ(seenValues, g.values) << "every kind of bubble of the design turns up";
        EXPECT_GT(tallest, 10);
    }
}

// The wheel's rings reach exactly as far as its first draw says: 3 to 5 diameters.
TEST(MissionGeneratorsTest, WheelsReachTheirDrawnNumberOfRings) {
    std::set<int> reaches;
    for (long n = 1; n <= 60; ++n) {
        // Spread out: the first draws after nearby small seeds are much alike.
        const long seed = n * 104729;
        engine::Random::seed(seed);
        // Repeats the generator's first draw. Remainders 0 to 2 are raised to 3 and 3 to 5 stay: a
        // draw of 13 gives 1 and then 3, a draw of 16 gives 4.
        int rings = static_cast<int>(engine::Random::next() % 6);
        rings = rings <= 2 ? 3 : rings;
        // Seeded again because the draw above used up the first number, which random2 has to get
        // itself.
        engine::Random::seed(seed);
        const MissionGrid grid = MissionGenerators::random2();
        int reach = 0;
        for (int r = 0; r < MissionGenerators::WHEEL_ROWS; ++r) {
            for (int c = 0; c < MissionGrid::CELLS; ++c) {
                if (grid.at(r, c) != 0 && !(r == 6 && c == 5)) {
                    // Distance counts from 0, so a farthest bubble at 4 means 5 rings.
                    reach = std::max(reach, MissionGeometry::ringDistance(r, c, 6, 5) + 1);
                }
            }
        }
        EXPECT_EQ(reach, rings) << "seed " << seed;
        reaches.insert(reach);
    }
    EXPECT_EQ(reaches, (std::set<int>{3, 4, 5}));
}

}  // namespace
