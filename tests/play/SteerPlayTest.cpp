// The wheel in play: the steer-mode layer from its entry to its win, in virtual time.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "BoardFixture.h"
#include "PlayLayerTest.h"
#include "data/DataCenter.h"
#include "engine/LogCapture.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "play/BBubble.h"
#include "screens/Tools.h"
#include "game/BoardRows.h"

namespace {

constexpr int B = BUBBLE_BLUE, G = BUBBLE_GREEN, R = BUBBLE_RED, P = BUBBLE_PURPLE,
              Y = BUBBLE_YELLOW, HUB = BUBBLE_STEERING, BONE = BUBBLE_BONE,
              THUNDER = BUBBLE_THUNDER, RAINBOW = BUBBLE_RAINBOW;
constexpr float kRadius = 640.0f / 22;
// Every shipped wheel turns about level cell (6, 5).
const Pos kHub = cellOf(6, 5);

struct Cell {
    int row;
    int column;
    int type;
};

// The listed level cells on blank rows of 11 and 10 cells.
LevelConfig::Matrix rowsWith(const std::vector<Cell>& cells) {
    int last = 0;
    for (const Cell& c : cells) last = std::max(last, c.row);
    LevelConfig::Matrix rows;
    for (int r = 0; r <= last; ++r) rows.emplace_back(board_rows::rowWidth(r), 0);
    for (const Cell& c : cells)
        rows[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.column)] = c.type;
    return rows;
}

// The hub and its six neighbours.
std::vector<Cell> smallWheel() {
    return {{5, 4, B}, {5, 5, G}, {6, 4, P}, {6, 5, HUB}, {6, 6, B}, {7, 4, G}, {7, 5, P}};
}

FixtureLevel wheelLevel(std::vector<Cell> cells, std::vector<int> shooters = {Y, Y, Y, Y, Y, Y}) {
    FixtureLevel level;
    level.rows = rowsWith(cells);
    level.shooters = std::move(shooters);
    return level;
}

double angleAbout(engine::Vec2 hub, engine::Vec2 p) {
    return std::atan2(p.y - hub.y, p.x - hub.x) * 180.0 / std::numbers::pi;
}

class SteerPlayTest : public PlayLayerTest {
protected:
    // A touch so far out in the direction `degrees` that aims 0.1 degrees apart lie more than
    // the aim's slack apart.
    engine::Vec2 farPoint(double degrees) const {
        const double a = degrees * std::numbers::pi / 180.0;
        return cannonPosition() + engine::Vec2(static_cast<float>(10000 * std::cos(a)),
                                               static_cast<float>(10000 * std::sin(a)));
    }
    // Whether the traced landing cell would hold the shot (it is not too near the cannon).
    bool landingHolds() {
        const Pos l = wheel().getLandingCell();
        return !isNullPos(l) && wheel().getMarixBubblePosition(l).y >=
                                    wheel().getBottomBorder() + 3 * wheel().getRadius();
    }    // Sweeps the aim across the range with the finger down and lists, for each direction
    // whose shot would hold, the turn the aim line's landing would give.
    std::map<double, float> sweepTurns() {
        std::map<double, float> turns;
        touchBegan(toWorld(farPoint(16)));
        step();
        for (int quarter = 64; quarter <= 656; ++quarter) {
            const double degrees = quarter / 4.0;
            touchMoved(toWorld(farPoint(degrees)));
            step();
            if (landingHolds())
                turns[degrees] = wheel().getSteerRotation();
        }
        // Let go over the exchange area: no shot.
        touchEnded(toWorld(findNode(wheel().getBoardPanel(), "Panel_exchange")->getPosition() +
                           engine::Vec2(5, 5)));
        step();
        return turns;
    }
    // Shoots in the direction `degrees` and waits until the board is ready again.
    void shootToward(double degrees) {
        touchBegan(toWorld(farPoint(degrees)));
        step();
        touchEnded(toWorld(farPoint(degrees)));
        step();
        settle();
    }
    // Turns the wheel by `degrees` in all, shot by shot, and gives the aims it took; nothing
    // when no aim gets there. Each shot takes the whole remaining turn if an aim gives it, else
    // one whose rest another aim of the same sweep would give, else the nearest.
    std::optional<std::vector<double>> turnWheelBy(float degrees) {
        std::vector<double> aims;
        for (int shot = 0; shot < 12 && wheel().getTotalTurn() != degrees; ++shot) {
            const float remaining = degrees - wheel().getTotalTurn();
            const std::map<double, float> turns = sweepTurns();
            std::set<float> available;
            for (const auto& entry : turns) available.insert(entry.second);
            std::optional<double> best;
            int bestRank = 3;
            float bestMiss = std::fabs(remaining);
            for (const auto& [aim, turn] : turns) {
                const float miss = std::fabs(remaining - turn);
                const int rank = miss == 0 ? 0 : available.count(remaining - turn) ? 1 : 2;
                if (rank < bestRank || (rank == bestRank && rank == 2 && miss < bestMiss)) {
                    best = aim;
                    bestRank = rank;
                    bestMiss = miss;
                }
            }
            if (!best || (bestRank == 2 && bestMiss >= std::fabs(remaining)))
                return std::nullopt;
            shootToward(*best);
            aims.push_back(*best);
            if (wheel().getGameStatus() != GAME_STATUS_READY)
                return std::nullopt;
        }
        if (wheel().getTotalTurn() != degrees)
            return std::nullopt;
        return aims;
    }
    // After every turn each bubble is back on its anchor, upright, where its cell is drawn.
    void expectWheelAtRest() {
        for (const BBubble* b : wheel().getBubbleList()) {
            const Pos cell = b->getPos();
            SCOPED_TRACE(testing::Message() << "cell " << cell.x << "," << cell.y);
            EXPECT_EQ(wheel().bubbleAt(cell), b);
            EXPECT_EQ(b->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
            if (b != wheel().getCentreBubble()) {
                EXPECT_EQ(b->getRotation(), 0.0f);
            }
            EXPECT_LT(b->getPosition().distance(wheel().getMarixBubblePosition(cell)), 0.05f);
        }
    }
};

TEST_F(SteerPlayTest, EnteringDrawsTheWheelAboutItsHub) {
    harness::LogCapture log;
    ASSERT_NE(playWheel(wheelLevel(smallWheel())), nullptr);
    ASSERT_NE(wheel().getCentreBubble(), nullptr);
    EXPECT_EQ(wheel().getCentreBubble()->getPos(), kHub);
    EXPECT_EQ(wheel().getCentreBubble()->getBubbleType(), HUB);
    EXPECT_EQ(wheel().getGameStatus(), GAME_STATUS_READY);
    EXPECT_EQ(wheel().getTotalTurn(), 0.0f);
    // The unturned wheel stands where the rows would hang in the line mode.
    const engine::Vec2 hub = wheel().getMarixBubblePosition(kHub);
    EXPECT_NEAR(hub.x, 11 * kRadius, 1e-3);
    EXPECT_NEAR(hub.y, 908 - kRadius - 6 * kRadius * 1.7320508f, 1e-3);
    ASSERT_EQ(wheel().getBubbleList().size(), 7u);
    for (const BBubble* b : wheel().getBubbleList())
        EXPECT_EQ(b->getName(),
                  "Bubble_" + std::to_string(b->getPosX()) + "_" + std::to_string(b->getPosY()));
    expectWheelAtRest();
    // The wheel's ring lies under the bubbles, round the hub.
    ASSERT_NE(wheel().getWheelRing(), nullptr);
    EXPECT_EQ(wheel().getWheelRing()->getPosition(), hub);
    EXPECT_LT(wheel().getWheelRing()->getLocalZOrder(),
              wheel().getCentreBubble()->getLocalZOrder());
    EXPECT_EQ(log.count("wheel hub"), 0u);
    EXPECT_EQ(wheel().getBubbleRoundByRound(1).size(), 7u);
}

TEST_F(SteerPlayTest, OfSeveralHubsTheLastHoldsTheWheelAndTheOthersAreBubbles) {
    harness::LogCapture log;
    std::vector<Cell> cells = smallWheel();
    cells.push_back({6, 2, HUB});
    cells.push_back({6, 3, G});
    ASSERT_NE(playWheel(wheelLevel(cells)), nullptr);
    EXPECT_EQ(log.count("level 20 has 2 wheel hubs; the last one, in cell (16, 15), holds"), 1u);
    ASSERT_NE(wheel().getCentreBubble(), nullptr);
    EXPECT_EQ(wheel().getCentreBubble()->getPos(), kHub);
    const engine::Vec2 other = wheel().bubbleAt(cellOf(6, 2))->getPosition();
    const engine::Vec2 hub = wheel().getCentreBubble()->getPosition();
    ASSERT_TRUE(turnWheelBy(30).has_value());
    EXPECT_EQ(wheel().getCentreBubble()->getPosition(), hub);
    EXPECT_NEAR(angleAbout(hub, wheel().bubbleAt(cellOf(6, 2))->getPosition()),
                angleAbout(hub, other) - 30, 0.01);
    expectWheelAtRest();
}

TEST_F(SteerPlayTest, ALevelWithoutAHubPlaysOnWithNothingToHoldIt) {
    harness::LogCapture log;
    ASSERT_NE(playWheel(wheelLevel({{6, 4, B}, {6, 6, G}, {7, 5, P}})), nullptr);
    EXPECT_EQ(log.count("has no wheel hub"), 1u);
    EXPECT_EQ(wheel().getCentreBubble(), nullptr);
    // Nothing holds the bubbles, so the first shot that lands takes them all: the board is clear.
    shootToward(90);
    EXPECT_EQ(wheel().getGameStatus(), GAME_STATUS_WON);
    EXPECT_TRUE(wheel().getBubbleList().empty());
}

// A shot that lands turns the wheel by where and how it struck: the whole degrees of its last
// direction s and of the hub-to-landing direction a, each modulo 180, differ by e; the turn is
// e rounded up to a multiple of 5, times one more than the landing's distance in whole 116s,
// counter-clockwise when s heads into the half turn counter-clockwise of a.
TEST_F(SteerPlayTest, ALandedShotTurnsTheWheelByWhereAndHowItStruck) {
    struct Strike {
        double aim;
        Pos landing;
        float turn;
        const char* how;
    };
    const Strike strikes[] = {
        // Right wall, then up-left at 120 into the cell two rows above the hub (a = 90,
        // 100.8 away): e = 30, once.
        {60, cellOf(4, 5), -30, "glancing from the right"},
        {120, cellOf(4, 5), 30, "glancing from the left"},
        // Straight at the cell below-left of the row under the hub (a = 240, 116.4 away):
        // e = 35, twice.
        {95, cellOf(8, 4), 70, "from below, two spans out"},
        // Left wall, then up-right at 45 beside the hub (a = 150, 100.8 away): e = 15.
        {135, cellOf(5, 3), 15, "after the left wall"},
        // Left wall, right wall, top, left wall: down-right at -30 into the upper left
        // (a = 120, 116.4 away). The whole degrees keep their sign: -30 against 120 is e = 60,
        // twice (taken as 330 it would be e = 30).
        {150, cellOf(4, 4), 120, "coming down after the top"},
        // Straight up into the cell below the hub (a = 270, s = 90): head on, no turn.
        {90, cellOf(8, 5), 0, "head on"},
    };
    for (const Strike& s : strikes) {
        SCOPED_TRACE(s.how);
        ASSERT_NE(playWheel(wheelLevel(smallWheel())), nullptr);
        const engine::Vec2 hub = wheel().getCentreBubble()->getPosition();
        const engine::Vec2 right = wheel().bubbleAt(cellOf(6, 6))->getPosition();
        touchBegan(toWorld(aimPoint(s.aim)));
        step();
        EXPECT_EQ(wheel().getLandingCell(), s.landing);
        touchEnded(toWorld(aimPoint(s.aim)));
        step();
        ASSERT_EQ(wheel().getGameStatus(), GAME_STATUS_SHOOTING);
        BBubble* shot = wheel().getShotBubble();
        settle();
        EXPECT_EQ(wheel().getGameStatus(), GAME_STATUS_READY);
        EXPECT_EQ(wheel().getTotalTurn(), s.turn);
        EXPECT_EQ(wheel().bubbleAt(s.landing), shot);
        // Positive turns are clockwise: the bubble right of the hub goes round by -turn.
        EXPECT_NEAR(angleAbout(hub, wheel().bubbleAt(cellOf(6, 6))->getPosition()),
                    angleAbout(hub, right) - s.turn, 0.01);
        EXPECT_EQ(wheel().getCentreBubble()->getRotation(), s.turn);
        expectWheelAtRest();
        TearDown();
        SetUp();
    }
}

TEST_F(SteerPlayTest, ATurnRunsASixtiethOfASecondADegreeWithTheRingBright) {
    ASSERT_NE(playWheel(wheelLevel(smallWheel())), nullptr);
    const engine::Vec2 hub = wheel().getCentreBubble()->getPosition();
    touchBegan(toWorld(aimPoint(95)));
    step();
    touchEnded(toWorld(aimPoint(95)));
    step();
    // The flight: 30 units a frame.
    BBubble* shot = wheel().getShotBubble();
    const engine::Vec2 before = shot->getPosition();
    step();
    EXPECT_NEAR(shot->getPosition().distance(before), 30.0f, 1e-3);
    // Until the shot lands, then 70 degrees over 70 / 60 s, capped at 1 s.
    while (wheel().getCentreBubble()->getRotation() == 0.0f) step();
    stepSeconds(0.5f);
    EXPECT_GT(wheel().getWheelRing()->getOpacity(), 200);
    // Mid-turn every bubble pivots about the hub from where it stood.
    for (const BBubble* b : wheel().getBubbleList()) {
        if (b != wheel().getCentreBubble()) {
            EXPECT_EQ(b->getPosition(), hub);
        }
    }
    EXPECT_EQ(wheel().getGameStatus(), GAME_STATUS_SHOOTING);
    stepSeconds(0.55f);
    EXPECT_EQ(wheel().getCentreBubble()->getRotation(), 70.0f);
    EXPECT_EQ(wheel().getWheelRing()->getRotation(), 70.0f);
    settle();
    EXPECT_LT(wheel().getWheelRing()->getOpacity(), 100);
    expectWheelAtRest();
}

TEST_F(SteerPlayTest, AWheelReducedToItsHubNeverTurns) {
    ASSERT_NE(playWheel(wheelLevel({{6, 4, R}, {6, 5, HUB}, {7, 4, R}}, {R, Y})), nullptr);
    aimAtCell(cellOf(7, 4));
    const Pos landing = wheel().getLandingCell();
    ASSERT_FALSE(isNullPos(landing));
    // The same landing would turn the wheel, were there anything but the hub left.
    EXPECT_NE(wheel().getSteerRotation(), 0.0f);
    touchEnded(toWorld(wheel().getMarixBubblePosition(cellOf(7, 4))));
    step();
    settle();
    ASSERT_EQ(wheel().getBubbleList().size(), 1u);
    EXPECT_EQ(wheel().getTotalTurn(), 0.0f);
    EXPECT_EQ(wheel().getGameStatus(), GAME_STATUS_READY);
    EXPECT_EQ(wheel().getScore(), 30u);
}

// The aim line's landing cell is where the shot comes to rest, however far the wheel has turned.
TEST_F(SteerPlayTest, TheAimLinePredictsTheLandingCellOnATurnedWheel) {
    // Colours the wheel does not hold, never two alike in a row, so that no shot is cleared.
    std::vector<int> kNoMatches;
    for (int i = 0; i < 10; ++i) kNoMatches.insert(kNoMatches.end(), {Y, BUBBLE_ORANGE, R});
    for (float turn : {0.0f, 30.0f, 200.0f}) {
        // The shots that turn the wheel so far, found once and then fired again on each new
        // wheel (the play is the same every time).
        std::optional<std::vector<double>> turning;
        for (double aim : {40.0, 65.0, 90.0, 115.0, 140.0}) {
            SCOPED_TRACE(testing::Message() << "turned " << turn << ", aimed at " << aim);
            ASSERT_NE(playWheel(wheelLevel(smallWheel(), kNoMatches)), nullptr);
            if (!turning) {
                turning = turnWheelBy(turn);
                ASSERT_TRUE(turning.has_value());
            } else {
                for (double a : *turning) shootToward(a);
            }
            ASSERT_EQ(wheel().getTotalTurn(), turn);
            touchBegan(toWorld(aimPoint(aim)));
            step();
            const Pos predicted = wheel().getLandingCell();
            ASSERT_FALSE(isNullPos(predicted));
            const bool holds = landingHolds();
            touchEnded(toWorld(aimPoint(aim)));
            step();
            BBubble* shot = wheel().getShotBubble();
            settle();
            if (holds)
                EXPECT_EQ(wheel().bubbleAt(predicted), shot);
            else
                EXPECT_FALSE(Tools::isContainsBubble(wheel().getBubbleList(), shot));
            expectWheelAtRest();
            TearDown();
            SetUp();
        }
    }
}

TEST_F(SteerPlayTest, AShotThatComesBackDownSettlesWhereItsCellIsDrawn) {
    ASSERT_NE(playWheel(wheelLevel(smallWheel())), nullptr);
    // Aimed close to the cannon, a slip of the finger by less than the aim's slack keeps the
    // aim line but sends the shot past its cell: it goes round the field and comes back down.
    const engine::Vec2 cannon = cannonPosition();
    const engine::Vec2 aimed = cannon + engine::Vec2(20, 34.64f);
    touchBegan(toWorld(aimed));
    step();
    const Pos predicted = wheel().getLandingCell();
    ASSERT_EQ(predicted, cellOf(4, 5));
    harness::LogCapture log;
    touchMoved(toWorld(aimed + engine::Vec2(-9, 0)));
    step();
    touchEnded(toWorld(aimed + engine::Vec2(-9, 0)));
    step();
    BBubble* shot = wheel().getShotBubble();
    settle();
    EXPECT_EQ(log.count("the shot came back down; it settles into cell (14, 15)"), 1u);
    EXPECT_EQ(wheel().bubbleAt(predicted), shot);
    expectWheelAtRest();
}

// A chain from the hub to the top left corner: its last two cells, (0, 2) and (0, 1), lie on
// the top border, so any clockwise turn carries them over it, and the bubble at (1, 0) below
// them hangs from them alone. `last` is the type at (0, 2), which the bubble list holds right
// after (0, 1).
std::vector<Cell> chainToTheCorner(int last) {
    std::vector<Cell> cells = smallWheel();
    for (Cell c : {Cell{4, 4, P}, Cell{3, 3, B}, Cell{2, 3, G}, Cell{1, 2, P}, Cell{0, 2, last},
                   Cell{0, 1, G}, Cell{1, 0, P}})
        cells.push_back(c);
    return cells;
}

class SteerFieldTest : public SteerPlayTest {
protected:
    // Fires the first aim of a sweep whose shot turns the wheel clockwise by 5 or 10 degrees,
    // small enough to leave the bubble at (1, 0) inside the field.
    void shootASmallClockwiseTurn() {
        for (const auto& [aim, turn] : sweepTurns()) {
            if (turn == 5 || turn == 10) {
                shootToward(aim);
                return;
            }
        }
        FAIL() << "no aim turns the wheel by 5 or 10 degrees";
    }
};

TEST_F(SteerFieldTest, BubblesATurnCarriesOutsideTheFieldFallWithWhatHungFromThem) {
    ASSERT_NE(playWheel(wheelLevel(chainToTheCorner(B))), nullptr);
    const std::size_t before = wheel().getBubbleList().size();
    // Held here, to see it leave the board panel once it has fallen.
    const engine::RefPtr<BBubble> below(wheel().bubbleAt(cellOf(1, 0)));
    shootASmallClockwiseTurn();
    ASSERT_EQ(wheel().getGameStatus(), GAME_STATUS_READY);
    ASSERT_GT(wheel().getTotalTurn(), 0.0f);
    // Both corner cells went over the top in the same frame, and the one below them fell too.
    for (Pos gone : {cellOf(0, 2), cellOf(0, 1), cellOf(1, 0)})
        EXPECT_EQ(wheel().bubbleAt(gone), nullptr) << gone.x << "," << gone.y;
    EXPECT_FALSE(Tools::isContainsBubble(wheel().getBubbleList(), below.get()));
    // The shot stayed; the three left, scoring nothing.
    EXPECT_EQ(wheel().getBubbleList().size(), before + 1 - 3);
    EXPECT_EQ(wheel().getScore(), 0u);
    EXPECT_NE(wheel().bubbleAt(cellOf(1, 2)), nullptr);
    expectWheelAtRest();
    stepSeconds(1.0f);
    EXPECT_EQ(below->getParent(), nullptr);
}

TEST_F(SteerFieldTest, ABoneATurnThrowsOffBelongsToThatShot) {
    // Won by clearing, which the hub never allows: the level goes on after the bone.
    ASSERT_NE(playWheel(wheelLevel(chainToTheCorner(BONE))), nullptr);
    shootASmallClockwiseTurn();
    // The shot ended only once the bone had reached the counter and its 10 points were in
    // (and the bone, walked right after a bubble that fell before it, fell with the shot).
    ASSERT_EQ(wheel().getGameStatus(), GAME_STATUS_READY);
    EXPECT_EQ(wheel().getBonesCollected(), 1);
    EXPECT_EQ(wheel().getScore(), 10u);
    EXPECT_EQ(wheel().bubbleAt(cellOf(0, 2)), nullptr);
    // Nothing of it is left to count down the next shot: that one ends as well.
    shootToward(90);
    EXPECT_EQ(wheel().getGameStatus(), GAME_STATUS_READY);
    EXPECT_EQ(wheel().getShotsFired(), 2);
}

TEST_F(SteerPlayTest, ABoneThatFallsBetweenShotsHoldsUpNoShot) {
    // A column hangs from the hub's row down the left wall past the cannon line: its last
    // cell, a bone, lies outside the field from the start and falls at once, while no shot is
    // in play.
    std::vector<Cell> cells = smallWheel();
    const int colours[] = {B, G, P};
    for (int column = 1; column <= 3; ++column) cells.push_back({6, column, colours[column % 3]});
    for (int row = 7; row <= 15; ++row) cells.push_back({row, 1, colours[row % 3]});
    cells.push_back({16, 1, BONE});
    ASSERT_NE(playWheel(wheelLevel(cells)), nullptr);
    step();
    EXPECT_EQ(wheel().bubbleAt(cellOf(16, 1)), nullptr);
    // A shot at once, whose turn of 70 degrees is still running when the bone reaches the
    // counter.
    touchAt(aimPoint(95));
    settle();
    ASSERT_EQ(wheel().getGameStatus(), GAME_STATUS_READY);
    EXPECT_EQ(wheel().getTotalTurn(), 70.0f);
    EXPECT_EQ(wheel().getBonesCollected(), 1);
    // The bone counts, but scores for no shot.
    EXPECT_EQ(wheel().getScore(), 0u);
    shootToward(120);
    EXPECT_EQ(wheel().getGameStatus(), GAME_STATUS_READY);
}

TEST_F(SteerPlayTest, ThunderInTheHubsRowLeavesTheHub) {
    ASSERT_NE(playWheel(wheelLevel(
                  {{5, 4, G}, {6, 3, THUNDER}, {6, 4, B}, {6, 5, HUB}, {6, 6, G}, {6, 7, B}})),
              nullptr);
    BBubble* hub = wheel().getCentreBubble();
    shootAtCell(cellOf(6, 3));
    settle();
    ASSERT_EQ(wheel().getGameStatus(), GAME_STATUS_READY);
    // The row went, but for the hub; what hangs from the hub stays.
    for (Pos gone : {cellOf(6, 3), cellOf(6, 4), cellOf(6, 6), cellOf(6, 7)})
        EXPECT_EQ(wheel().bubbleAt(gone), nullptr);
    EXPECT_EQ(wheel().bubbleAt(kHub), hub);
    EXPECT_TRUE(Tools::isContainsBubble(wheel().getBubbleList(), hub));
    EXPECT_NE(wheel().bubbleAt(cellOf(5, 4)), nullptr);
    // And the wheel goes on turning about it.
    ASSERT_TRUE(turnWheelBy(wheel().getTotalTurn() + 30).has_value());
    EXPECT_EQ(wheel().bubbleAt(kHub), hub);
    expectWheelAtRest();
}

TEST_F(SteerPlayTest, AHubInTheCornerTurnsItsBubblesIntoCellsOffTheLevelAndNoFurther) {
    // Turned, the rings of a hub in the top left cell reach rows above the level and columns
    // left of it, and beyond the board's matrix.
    FixtureLevel level = wheelLevel(
        {{0, 0, HUB}, {0, 1, B}, {0, 2, G}, {1, 0, G}, {1, 1, P}, {2, 1, B}, {2, 2, G}, {3, 2, P}},
        std::vector<int>(30, Y));
    ASSERT_NE(playWheel(level), nullptr);
    bool offTheLevel = false;
    for (double aim : {100.0, 120.0, 60.0, 110.0, 135.0, 80.0, 145.0}) {
        touchBegan(toWorld(aimPoint(aim)));
        step();
        const Pos landing = wheel().getLandingCell();
        EXPECT_TRUE(isNullPos(landing) || BoardMatrix<int>::contains(landing)) << aim;
        touchEnded(toWorld(aimPoint(aim)));
        step();
        settle();
        ASSERT_EQ(wheel().getGameStatus(), GAME_STATUS_READY) << aim;
        EXPECT_EQ(wheel().bubbleAt(cellOf(0, 0)), wheel().getCentreBubble());
        for (const BBubble* b : wheel().getBubbleList()) {
            EXPECT_TRUE(BoardMatrix<int>::contains(b->getPos()));
            offTheLevel = offTheLevel || b->getPosX() < 10 || b->getPosY() < 10;
        }
        expectWheelAtRest();
    }
    EXPECT_TRUE(offTheLevel);
}

TEST_F(SteerPlayTest, AWheelLevelIsWonByItsBones) {
    FixtureLevel level = wheelLevel({{5, 4, B},
                                     {5, 5, G},
                                     {6, 4, P},
                                     {6, 5, HUB},
                                     {6, 6, B},
                                     {7, 4, BONE},
                                     {7, 5, BONE},
                                     {8, 4, G}});
    level.winWay = WIN_WAY_BONES;
    level.shots = 10;
    ASSERT_NE(playWheel(level, saveRecord(30, 0)), nullptr);
    ASSERT_EQ(wheel().getLevelConfig()->getBoneCount(), 2);
    for (int shot = 0; shot < 6 && wheel().getGameStatus() == GAME_STATUS_READY; ++shot) {
        // At whichever bone is left, where the wheel has turned it.
        BBubble* bone = nullptr;
        for (BBubble* b : wheel().getBubbleList()) {
            if (b->getBubbleType() == BONE)
                bone = b;
        }
        ASSERT_NE(bone, nullptr);
        touchAt(bone->getPosition());
        settle();
    }
    ASSERT_EQ(wheel().getGameStatus(), GAME_STATUS_WON);
    EXPECT_EQ(wheel().getBonesCollected(), 2);
    // Bubbles and hub still on the board burst in the finale, the shots left fly as bonuses.
    stepSeconds(8.0f);
    const LevelData* record = DataCenter::getInstance()->findLevelData(level.id);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->winTimes, 1);
    EXPECT_EQ(record->maxScore, wheel().getScore());
    EXPECT_EQ(wheel().getShotsLeft(), 0);
}

TEST_F(SteerPlayTest, ARainbowShotJoinsEveryNeighbourButTheHub) {
    // The cell below left of the hub touches the hub, a red pair and a green pair.
    ASSERT_NE(playWheel(wheelLevel({{6, 3, R}, {6, 5, HUB}, {6, 6, G}, {7, 3, R}, {7, 5, G}},
                                   {RAINBOW, Y})),
              nullptr);
    ASSERT_EQ(wheel().getShotBubble()->getBubbleType(), RAINBOW);
    aimAtCell(cellOf(7, 4));
    ASSERT_EQ(wheel().getLandingCell(), cellOf(7, 4));
    touchEnded(toWorld(wheel().getMarixBubblePosition(cellOf(7, 4))));
    step();
    settle();
    ASSERT_EQ(wheel().getBubbleList().size(), 1u);
    EXPECT_EQ(wheel().bubbleAt(kHub), wheel().getCentreBubble());
    EXPECT_EQ(wheel().getScore(), 50u);
}

TEST_F(SteerPlayTest, BoostersFromTheStockWorkOnAWheel) {
    FixtureLevel level = wheelLevel(smallWheel());
    level.id = 9;
    ASSERT_NE(
        playWheel(level, R"({"currentLevel":30,"coinNum":0,"lifeNum":5,)"
                         R"("bColorfulCount":1,"bAddBubbleCount":1,"bThreeExchangeCount":1})"),
        nullptr);
    tapBooster("Panel_addbubble/Button_addbubble");
    EXPECT_EQ(wheel().getShotsLeft(), 25);
    tapBooster("Panel_exchange/Button_exchange");
    BBubble* third = wheel().getThirdBubble();
    ASSERT_NE(third, nullptr);
    tapBooster("Panel_rainbow/Button_colorfull");
    ASSERT_EQ(wheel().getShotBubble()->getBubbleType(), RAINBOW);
    DataCenter* data = DataCenter::getInstance();
    EXPECT_EQ(data->getRainbowBallCount() + data->getAddBubbleCount() + data->getExchange3Count(),
              0);
    // The rainbow lands above the hub between a blue and a green, which it takes with it, the
    // wheel turns, and the third slot's bubble moves up.
    shootToward(60);
    EXPECT_EQ(wheel().getGameStatus(), GAME_STATUS_READY);
    EXPECT_EQ(wheel().getScore(), 30u);
    EXPECT_EQ(wheel().bubbleAt(cellOf(5, 4)), nullptr);
    EXPECT_EQ(wheel().bubbleAt(cellOf(5, 5)), nullptr);
    EXPECT_NE(wheel().getTotalTurn(), 0.0f);
    EXPECT_EQ(wheel().getNextBubble(), third);
    EXPECT_NE(wheel().getThirdBubble(), nullptr);
    expectWheelAtRest();
}

}  // namespace
