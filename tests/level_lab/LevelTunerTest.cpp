/*
 * Checks how a level's shot limit follows from the bots' won attempts, how the target win share
 * falls over the levels, and how later drawings of one level differ from earlier ones. The limit
 * cases feed in hand-made lists of wins, so their shares can be worked out on paper. The drawing
 * tests design the same level at two draw numbers and compare the results, with meanGroupSize as
 * the measure for grouped ones. The last test runs confirm on a small table and checks what it
 * writes back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "LevelDesigner.h"
#include "LevelTuner.h"
#include "play/BoardRules.h"

namespace {

// One won attempt is worth 1/20, so the expected shares below are multiples of 0.05.
constexpr int kAttempts = 20;

// The shots of won attempts, one attempt winning at each of first..last.
std::vector<int> winsFrom(int first, int last) {
    // winsFrom(10, 29) holds twenty values, as many as kAttempts, so no attempt is lost for good:
    // a limit of 29 wins them all.
    std::vector<int> shots;
    for (int s = first; s <= last; ++s) shots.push_back(s);
    return shots;
}

// The two lists hold won attempts only; a list shorter than kAttempts means the others were lost.
// The expected limit reads as shots, careful share, careless share.
struct LimitCase {
    const char* what;
    int level;
    std::vector<int> careful;
    std::vector<int> careless;
    LevelTuner::Limit expected;
};

class ChooseLimitTest : public ::testing::TestWithParam<LimitCase> {};

// A win counts under a limit that is at least its shots. With careful wins at 10..29 and careless
// ones at 12..31, a limit of 21 keeps 12 and 10 of 20, hence 0.60 and 0.50; 28 keeps 19 and 17,
// hence 0.95 and 0.85. With careless wins at 40, 45, 50 and 60 only, 50 is the first limit that
// keeps three, 0.15.
TEST_P(ChooseLimitTest, SettlesTheShotsTheFloorsAndTheTargetAsk) {
    const LimitCase& c = GetParam();
    const LevelTuner::Limit got =
        LevelTuner::chooseLimit(c.level, c.careful, c.careless, kAttempts);
    EXPECT_EQ(got.shots, c.expected.shots) << c.what;
    EXPECT_DOUBLE_EQ(got.careful, c.expected.careful) << c.what;
    EXPECT_DOUBLE_EQ(got.careless, c.expected.careless) << c.what;
}

// Level 301 aims at about 60 % for the careful bot, level 101 at about 83 %; level 470 is a
// breather (at least 95 %).
INSTANTIATE_TEST_SUITE_P(
    Levels, ChooseLimitTest,
    ::testing::Values(LimitCase{"the limit nearest the target",
                                301,
                                winsFrom(10, 29),
                                winsFrom(12, 31),
                                {21, 0.60, 0.50}},
                      LimitCase{"the careless bot's floor raises the limit",
                                301,
                                winsFrom(10, 29),
                                {40, 45, 50, 60},
                                {50, 1.0, 0.15}},
                      LimitCase{"a breather keeps nineteen careful wins in twenty",
                                470,
                                winsFrom(10, 29),
                                winsFrom(12, 31),
                                {28, 0.95, 0.85}},
                      LimitCase{"no limit below the fewest shots a hard level may have",
                                301,
                                std::vector<int>(kAttempts, 3),
                                std::vector<int>(kAttempts, 5),
                                {LevelDesigner::FEWEST_HARD_SHOTS, 1.0, 1.0}},
                      LimitCase{"an easier level keeps shots to spare",
                                101,
                                std::vector<int>(kAttempts, 3),
                                std::vector<int>(kAttempts, 5),
                                {LevelDesigner::FEWEST_SHOTS, 1.0, 1.0}},
                      LimitCase{"where no limit keeps the floors, the one that misses them least",
                                301,
                                winsFrom(20, 23),
                                {90},
                                {90, 0.20, 0.05}}));

TEST(LevelTunerTest, TheTargetsFallFromTheOpeningToTheLastLevelWithBreathers) {
    for (int level = 1; level <= 20; ++level) EXPECT_DOUBLE_EQ(LevelTuner::target(level), 0.97);
    // Above any share the first ordinary level can have, so level 21 passes its comparison without
    // a special case.
    double previous = 1.0;
    for (int level = 21; level <= LevelDesigner::LEVEL_COUNT; ++level) {
        const double t = LevelTuner::target(level);
        // Tens are tested before fives, because a multiple of ten is a multiple of five too and
        // would land in the wrong branch.
        if (level % 10 == 0) {
            EXPECT_GE(t, 0.92) << "breather " << level;
        } else if (level % 5 == 0) {
            // A level ending in 5 is about 0.10 easier than the one before it: 0.60 leads to 0.70,
            // while anything above 0.85 meets the cap of 0.95.
            EXPECT_NEAR(t, std::min(0.95, LevelTuner::target(level - 1) + 0.10), 0.01)
                << "level " << level;
        } else {
            EXPECT_LT(t, previous) << "level " << level;
            // Only ordinary levels move the mark, so level 26 is compared with 24 and not with the
            // easier 25.
            previous = t;
        }
    }
    EXPECT_NEAR(LevelTuner::target(479), 0.40, 0.005);
    EXPECT_TRUE(LevelTuner::inBand(479, 0.40));
    // A band has an upper end as well: winning too often puts a level outside it.
    EXPECT_FALSE(LevelTuner::inBand(479, 0.60));
    // A breather is held to at least 95 %, above its target: winning every time is in its band.
    EXPECT_TRUE(LevelTuner::inBand(470, 1.0));
    EXPECT_FALSE(LevelTuner::inBand(470, 0.70));
}

TEST(LevelTunerTest, LaterDrawingsBuryTheBonesAndThenCarryMore) {
    // Level 462 is a bones level late in the game.
    const auto surface = LevelDesigner::designAttempt(462, 0);
    // Burying moves the bones without changing their number, so the count has to match drawing 0.
    const auto buried = LevelDesigner::designAttempt(462, LevelDesigner::FIRST_BURIED_DRAW);
    const auto crowded = LevelDesigner::designAttempt(462, LevelDesigner::FIRST_CROWDED_DRAW);
    ASSERT_EQ(surface.kind, LevelDesigner::Kind::Bones);
    EXPECT_EQ(buried.bones, surface.bones);
    // Half as many again, rounded down by the integer division: 7 bones would become 7 + 3 = 10.
    EXPECT_EQ(crowded.bones, surface.bones + surface.bones / 2);
    for (const auto& level : {surface, buried, crowded})
        EXPECT_TRUE(LevelDesigner::check(level).empty()) << "drawing of level 462";
}

TEST(LevelTunerTest, LaterDrawingsOfABoardToClearTakeAColourFewerOnMoreRows) {
    // Level 461 is cleared, with five colours.
    const auto first = LevelDesigner::designAttempt(461, 0);
    const auto plain = LevelDesigner::designAttempt(461, LevelDesigner::FIRST_PLAIN_DRAW);
    ASSERT_EQ(first.kind, LevelDesigner::Kind::Clear);
    EXPECT_EQ(plain.colours, first.colours - 1);
    // The size of bubbles is its number of rows, not of bubbles.
    EXPECT_GT(plain.bubbles.size(), first.bubbles.size());
    EXPECT_TRUE(LevelDesigner::check(plain).empty());
}

// The mean size of the board's groups of one colour (bubbles joined through neighbours of
// their own colour).
double meanGroupSize(const LevelDesigner::Level& level) {
    const auto& m = level.bubbles;
    // Gives 0 outside the board and for values other than 1 to 6. The fill below can therefore ask
    // about any neighbour without a range check, and such cells neither start nor join a group.
    const auto colour = [&m](int r, int c) {
        if (r < 0 || r >= static_cast<int>(m.size()) || c < 0 ||
            c >= static_cast<int>(m[static_cast<std::size_t>(r)].size()))
            return 0;
        const int v = m[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
        return v >= 1 && v <= 6 ? v : 0;
    };
    // Cells are entered when they are queued, not when they are taken out, so a cell reached from
    // two sides is counted once.
    std::set<std::pair<int, int>> seen;
    int bubbles = 0;
    int groups = 0;
    for (int r = 0; r < static_cast<int>(m.size()); ++r) {
        for (int c = 0; c < static_cast<int>(m[static_cast<std::size_t>(r)].size()); ++c) {
            const int v = colour(r, c);
            // The colour is tested first, so empty cells never enter the set; a failed insert
            // means an earlier fill already covered this cell.
            if (v == 0 || !seen.insert({r, c}).second)
                continue;
            ++groups;
            std::vector<std::pair<int, int>> pending{{r, c}};
            while (!pending.empty()) {
                // Copied by value, since pop_back destroys the element a reference would point to.
                const auto [pr, pc] = pending.back();
                pending.pop_back();
                ++bubbles;
                // The rows alternate 11 and 10 cells, the first row with 11.
                for (Pos n : board_rules::neighbourCells(Pos{pr, pc}, pr % 2 == 0)) {
                    // The colour test comes before the insert: a neighbour of another colour must
                    // stay unseen to start a group of its own later.
                    if (colour(n.x, n.y) == v && seen.insert({n.x, n.y}).second)
                        pending.push_back({n.x, n.y});
                }
            }
        }
    }
    // Groups of 3 and 1 give 4 / 2 = 2.0; a board without coloured cells gives 0 instead of a
    // division by zero.
    return groups > 0 ? static_cast<double>(bubbles) / groups : 0.0;
}

TEST(LevelTunerTest, GroupedDrawingsRepeatTheEarlierOnesInLongerRunsOfAColour) {
    // A late level of each kind: cleared (461), bones (462), wheel (464).
    for (int id : {461, 462, 464}) {
        // Grouped drawings are offset by the number of the drawing they repeat, so both a first
        // and a crowded drawing are tried.
        for (int draw : {0, LevelDesigner::FIRST_CROWDED_DRAW}) {
            const auto earlier = LevelDesigner::designAttempt(id, draw);
            const auto grouped =
                LevelDesigner::designAttempt(id, LevelDesigner::FIRST_GROUPED_DRAW + draw);
            EXPECT_EQ(grouped.kind, earlier.kind) << "level " << id;
            EXPECT_EQ(grouped.bones, earlier.bones) << "level " << id << " drawing " << draw;
            // A quarter longer at least: a mean of 2.0 before asks for more than 2.5 now.
            EXPECT_GT(meanGroupSize(grouped), 1.25 * meanGroupSize(earlier))
                << "level " << id << " drawing " << draw;
            EXPECT_TRUE(LevelDesigner::check(grouped).empty()) << "level " << id;
        }
    }
}

TEST(LevelTunerTest, ConfirmingKeepsTheDrawingAndSettlesTheLimitOnFreshSeeds) {
    // Level 21 held with its drawing 2 and a limit far too generous; level 22 is not in the
    // table and stays out of it.
    std::map<int, TunedLevel> table;
    // The tuning holds the drawing first, then the shot limit.
    table[21].tuning = {2, LevelDesigner::MOST_SHOTS};
    LevelTuner::Options options;
    options.levels = {21, 22};
    // Four attempts allow shares in steps of 25 %: for a target of 92 %, 100 % is 8 points off and
    // 75 % is 17.
    options.attempts = 4;
    ASSERT_TRUE(LevelTuner::confirm(options, table));
    ASSERT_EQ(table.size(), 1u);
    const TunedLevel& t = table.at(21);
    EXPECT_EQ(t.tuning.draw, 2);
    // Level 21 aims at 92 %: four careful wins in four is nearest, at the fewest shots that
    // give them, so the limit comes down from 99.
    EXPECT_EQ(t.careful, 100);
    EXPECT_LT(t.tuning.shots, LevelDesigner::MOST_SHOTS);
    EXPECT_GE(t.tuning.shots, LevelTuner::fewestShots(21));
    // The shares in the table are percentages, so 25 stands for one careless win in four.
    EXPECT_GE(t.careless, 25);
    // The same seeds give the same limit.
    std::map<int, TunedLevel> again;
    // Starts from 40 shots instead of MOST_SHOTS, which shows that the limit held before has no
    // influence on the outcome.
    again[21].tuning = {2, 40};
    ASSERT_TRUE(LevelTuner::confirm(options, again));
    EXPECT_EQ(again.at(21).tuning.shots, t.tuning.shots);
}

}  // namespace
