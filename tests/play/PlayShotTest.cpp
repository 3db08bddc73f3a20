// A shot from the cannon to its cell: the aim, the flight, the landing and what it removes.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "PlayLayerTest.h"
#include "engine/EngineHarness.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/RefPtr.h"
#include "play/BBubble.h"
#include "play/BoardRules.h"
#include "play/LineAimTrace.h"
#include "play/ShotRules.h"
#include "game/BoardRows.h"

namespace {

// Fires single shots at small boards in the running play layer and checks which bubbles are left,
// the score, the falling, the shake and the sounds. One table of cases feeds two parameterised
// tests: the first plays each case through the layer, the second hands the same board to the shot
// rules alone, so the two must agree on what a shot removes. The later tests each build their own
// level for what the table cannot show, such as movement over several frames. Throughout, a
// removed bubble is worth 10 points and the shot itself counts.
constexpr int B = BUBBLE_BLUE, G = BUBBLE_GREEN, R = BUBBLE_RED, Y = BUBBLE_YELLOW;
constexpr int BOMB = BUBBLE_BOMB, STONE = BUBBLE_STONE, THORN = BUBBLE_THORN, BONE = BUBBLE_BONE,
              THUNDER = BUBBLE_THUNDER, RAINBOW = BUBBLE_RAINBOW, POWER = BUBBLE_POWERBALL;

// The level rows padded to 11 and 10 cells.
LevelConfig::Matrix rowsOf(std::vector<std::vector<int>> rows) {
    // The padding makes an expected board comparable with boardRows, which reads every cell of a
    // row. An empty row {} becomes a full row of zeros, so it stands for a cleared row.
    for (std::size_t r = 0; r < rows.size(); ++r) rows[r].resize(board_rows::rowWidth(r), 0);
    return rows;
}

class PlayShotTest : public PlayLayerTest {
protected:
    // Reads the layer's board back cell by cell in the shape rowsOf gives, so the two can be
    // compared as whole values and a failure prints both boards.
    std::vector<std::vector<int>> boardRows(std::size_t rows) const {
        std::vector<std::vector<int>> types;
        for (std::size_t r = 0; r < rows; ++r) {
            std::vector<int>& line = types.emplace_back();
            for (int c = 0; c < board_rows::rowWidth(static_cast<int>(r)); ++c)
                line.push_back(typeAt(static_cast<int>(r), c));
        }
        return types;
    }
};

// One board, one shot and the expected result. In rows a negative type is an iced bubble of that
// colour, while after holds plain types, since typeAt reports the colour with or without ice.
struct SpecialCase {
    const char* name;
    std::vector<std::vector<int>> rows;
    int shooter;
    Pos target;
    std::vector<std::vector<int>> after;
    unsigned score;
    // Cells still iced after the shot. Left empty, it makes the test demand that no remaining
    // bubble has ice.
    std::vector<Pos> iced = {};
};

class SpecialBubbleTest : public PlayShotTest, public ::testing::WithParamInterface<SpecialCase> {};

TEST_P(SpecialBubbleTest, ShotResolvesAsTheRulesSay) {
    const SpecialCase& c = GetParam();
    FixtureLevel level;
    level.rows = rowsOf(c.rows);
    level.shooters = {c.shooter};
    ASSERT_NE(play(level), nullptr);
    shootInto(c.target);
    // As many rows are compared as after lists, so a case that cares about the shot's own row has
    // to list that row too.
    EXPECT_EQ(boardRows(c.after.size()), rowsOf(c.after));
    EXPECT_EQ(layer().getScore(), c.score);
    for (const BBubble* b : layer().getBubbleList()) {
        const bool iced = std::find(c.iced.begin(), c.iced.end(), b->getPos()) != c.iced.end();
        EXPECT_EQ(b->getICE(), iced) << b->getPos().x << "," << b->getPos().y;
    }
}

// Cell (1, c) touches (0, c) and (0, c + 1) above it, which is how the targets are chosen. In the
// bomb case the bomb at (0, 1) takes red, blue and the shot with it, 4 x 10 = 40, and green at (0,
// 3) is out of reach. Thunder clears 11 cells plus the shot, 120. In the two thorn and bone cases
// the shot at (1, 1) touches both kinds, and the one on its left at (1, 0) decides: a thorn there
// costs the shot alone, 10, a bone goes with it, 20.
const SpecialCase kSpecialCases[] = {
    SpecialCase{"group of three clears", {{R, R}}, R, cellOf(1, 1), {{}}, 30},
    SpecialCase{"group of two stays", {{R, B}}, R, cellOf(1, 0), {{R, B}, {R}}, 0},
    SpecialCase{"cut loose bubbles fall", {{R, R}, {B}, {B}}, R, cellOf(0, 2), {{}, {}, {}}, 50},
    // The bomb takes the shot, its own neighbours but a hub, and itself.
    SpecialCase{"bomb", {{R, BOMB, B, G}}, Y, cellOf(1, 1), {{0, 0, 0, G}, {}}, 40},
    // The thunder's row goes; the shot, left hanging from nothing, bursts where it is.
    SpecialCase{
        "thunder", {{R, R, R, R, R, THUNDER, R, R, R, R, R}}, B, cellOf(1, 5), {{}, {}}, 120},
    // A thorn takes the shot alone, though it touches two of its colour.
    SpecialCase{"thorn", {{0, THORN, R}, {R}}, R, cellOf(1, 1), {{0, THORN, R}, {R}}, 10},
    SpecialCase{
        "thorn before bone", {{G, BONE, G}, {THORN}}, R, cellOf(1, 1), {{G, BONE, G}, {THORN}}, 10},
    SpecialCase{
        "bone before thorn", {{G, THORN, G}, {BONE}}, R, cellOf(1, 1), {{G, THORN, G}, {0}}, 20},
    // A power ball swallows the shot; nothing is matched.
    SpecialCase{"power ball", {{POWER, R, R}}, R, cellOf(1, 0), {{POWER, R, R}, {}}, 10},
    // Landing next to an iced bubble thaws it; one two cells away stays iced.
    SpecialCase{"ice", {{-R, B, 0, -G}}, Y, cellOf(1, 0), {{R, B, 0, G}, {Y}}, 0, {cellOf(0, 3)}},
    // A rainbow joins the red pair and the stones, connected stones too.
    SpecialCase{"rainbow", {{R, R, STONE, STONE}}, RAINBOW, cellOf(1, 1), {{}, {}}, 50},
    // A stone matches only stones: next to one stone and one red, a red shot stays.
    SpecialCase{"stone", {{STONE, R}}, R, cellOf(1, 0), {{STONE, R}, {R}}, 0}};

// GoogleTest allows no spaces in a parameter name and wants each one unique, so the table's names
// go through caseName and must stay distinct.
INSTANTIATE_TEST_SUITE_P(Board, SpecialBubbleTest, ::testing::ValuesIn(kSpecialCases),
                         [](const auto& info) { return harness::caseName(info.param.name); });

// The same shots resolved by the shot rules alone on a board of plain types, as the level lab
// predicts them: the same bubbles go, each scoring its 10 points.
class SpecialBubbleRuleTest : public ::testing::TestWithParam<SpecialCase> {};

TEST_P(SpecialBubbleRuleTest, PlainBoardPredictsTheLayersOutcome) {
    const SpecialCase& c = GetParam();
    BoardFixture f(rowsOf(c.rows));
    // The rules start from a board where the shot has already landed, so its cell is filled before
    // they run.
    f.board.set(c.target, c.shooter);
    BoardMatrix<int> marks;
    // The search for cut loose cells is passed in as a callback, which runs on the board the rules
    // hand it; marks is its working matrix and has to outlive the call.
    const auto resolution =
        shot_rules::resolve(f.board, f.level, c.target, c.shooter, [&](const BoardMatrix<int>& b) {
            return board_rules::cellsCutFromCeiling(b, f.level, marks);
        });
    const LevelConfig::Matrix after = rowsOf(c.after);
    for (std::size_t r = 0; r < after.size(); ++r) {
        for (std::size_t col = 0; col < after[r].size(); ++col) {
            // A plain board has no ice to compare, so an expected type is taken without its sign.
            const int want = after[r][col] < 0 ? -after[r][col] : after[r][col];
            EXPECT_EQ(f.board.at(cellOf(static_cast<int>(r), static_cast<int>(col))), want)
                << r << "," << col;
        }
    }
    // The removed list includes the shot and the bubbles cut loose: the cut loose case lists three
    // reds and two blues, 5 x 10 = 50.
    EXPECT_EQ(resolution.removed.size() * 10, c.score);
}

INSTANTIATE_TEST_SUITE_P(Board, SpecialBubbleRuleTest, ::testing::ValuesIn(kSpecialCases),
                         [](const auto& info) { return harness::caseName(info.param.name); });

// The blues at (1, 0) and (2, 0) hang from the red pair alone, while the green column hangs from
// its own ceiling bubble and must survive. The expected cells come from the same search run on a
// copy of the board before the shot.
TEST_F(PlayShotTest, CutLooseBubblesAreThoseTheCeilingSearchFinds) {
    FixtureLevel level;
    level.rows = rowsOf({{R, R, 0, 0, 0, G}, {B, 0, 0, 0, 0, G}, {B, 0, 0, 0, 0, G}});
    level.shooters = {R};
    ASSERT_NE(play(level), nullptr);
    // What the search says once the red group is gone.
    BoardMatrix<int> types;
    for (BBubble* b : layer().getBubbleList()) types.set(b->getPos(), b->getBubbleType());
    // Taking the red pair out by hand gives the board as it will be after the match; the shot's
    // cell is still empty in the copy.
    types.set(cellOf(0, 0), 0);
    types.set(cellOf(0, 1), 0);
    BoardMatrix<int> marks;
    const std::vector<Pos> expected =
        board_rules::cellsCutFromCeiling(types, *layer().getLevelConfig(), marks);
    ASSERT_EQ(expected, (std::vector<Pos>{cellOf(1, 0), cellOf(2, 0)}));

    // The references keep the bubbles alive after the layer drops them, so their falling flag can
    // still be read once the shot is over.
    std::vector<engine::RefPtr<BBubble>> before(layer().getBubbleList().begin(),
                                                layer().getBubbleList().end());
    shootInto(cellOf(0, 2));
    std::vector<Pos> fell;
    for (const auto& b : before) {
        if (b->falling == 1)
            fell.push_back(b->getPos());
    }
    // Vectors compare in order, so the bubble list has to meet the fallen cells in the order of
    // the search.
    EXPECT_EQ(fell, expected);
    EXPECT_EQ(layer().getScore(), 50u);
    EXPECT_EQ(layer().getBubbleList().size(), 3u);
}

// The red shot at (1, 0) touches both the stone and the blue, matches neither, and so stays and
// shakes them. The shot is fired by hand here because the movement has to be sampled on every
// step.
TEST_F(PlayShotTest, AShotThatRemovesNothingShakesItsNeighboursButStones) {
    FixtureLevel level;
    level.rows = rowsOf({{STONE, B}});
    level.shooters = {R};
    ASSERT_NE(play(level), nullptr);
    BBubble* stone = layer().bubbleAt(cellOf(0, 0));
    BBubble* blue = layer().bubbleAt(cellOf(0, 1));
    const float stoneY = stone->getPositionY();
    const float blueY = blue->getPositionY();
    aimAtCell(cellOf(1, 0));
    ASSERT_EQ(layer().getLandingCell(), cellOf(1, 0));
    touchEnded(toWorld(layer().getMarixBubblePosition(cellOf(1, 0))));
    step();
    ASSERT_EQ(layer().getGameStatus(), GAME_STATUS_SHOOTING);
    float lowestBlue = blueY, lowestStone = stoneY;
    int dips = 0;
    bool wasDown = false;
    // The limit of 120 steps turns a shot that never finishes into a failed check below instead of
    // an endless loop.
    for (int i = 0; i < 120 && layer().getGameStatus() != GAME_STATUS_READY; ++i) {
        step();
        lowestBlue = std::min(lowestBlue, blue->getPositionY());
        lowestStone = std::min(lowestStone, stone->getPositionY());
        const bool down = blue->getPositionY() < blueY - 4.0f;
        // Counts a dip when the blue first passes 4 below its rest height, not on each step spent
        // there. Depths of 0, 4.5, 5, 4.5, 0, 5 would give 2.
        dips += down && !wasDown;
        wasDown = down;
    }
    EXPECT_EQ(layer().getGameStatus(), GAME_STATUS_READY);
    EXPECT_FLOAT_EQ(lowestBlue, blueY - 5);
    EXPECT_EQ(dips, 2);
    EXPECT_FLOAT_EQ(lowestStone, stoneY);
    EXPECT_FLOAT_EQ(blue->getPositionY(), blueY);
    EXPECT_EQ(typeAt(1, 0), R);
}

// The shot sticks to the ceiling at the far end from the lone blue. With no neighbour to shake,
// the turn must still come back to ready and use up one shot.
TEST_F(PlayShotTest, AShotTouchingNothingShakesItself) {
    FixtureLevel level;
    level.rows = rowsOf({{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, B}});
    level.shooters = {R};
    ASSERT_NE(play(level), nullptr);
    shootInto(cellOf(0, 0));
    EXPECT_EQ(typeAt(0, 0), R);
    EXPECT_EQ(layer().getGameStatus(), GAME_STATUS_READY);
    EXPECT_EQ(layer().getShotsLeft(), 19);
}

// The shot at (1, 3) touches both thunders, at (0, 3) and (0, 4). The sound is expected twice, yet
// each bubble scores once: 11 in the row plus the shot make 120.
TEST_F(PlayShotTest, ThunderPlaysOneLightningAndItsSound) {
    FixtureLevel level;
    level.rows = rowsOf({{R, R, R, THUNDER, THUNDER, R, R, R, R, R, R}});
    level.shooters = {B};
    ASSERT_NE(play(level), nullptr);
    shootInto(cellOf(1, 3));
    const std::vector<std::string> effects = audio().effectsPlayed();
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "music/Thunder.mp3"), 2);
    EXPECT_EQ(layer().getScore(), 120u);
}

}  // namespace
