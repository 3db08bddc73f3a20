// Aiming: the aim line, its limits, the cannon's turn and the shot that follows the line.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "PlayLayerTest.h"
#include "engine/EngineHarness.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TextBMFont.h"
#include "play/AimRules.h"
#include "play/BBubble.h"
#include "play/BoardRules.h"
#include "play/LineAimTrace.h"
#include "screens/Tools.h"

namespace {

constexpr int R = BUBBLE_RED, B = BUBBLE_BLUE, Y = BUBBLE_YELLOW;

// A ceiling with a gap at columns 4 to 6 and a second row with bubbles only at its ends. The shots
// are yellow and the board holds only red and blue, so a landed shot forms no group and stays in
// its cell, where the tests can find it.
FixtureLevel ceilingLevel() {
    FixtureLevel level;
    level.rows = {{R, B, R, B, 0, 0, 0, B, R, B, R}, {R, 0, 0, 0, 0, 0, 0, 0, 0, B}};
    level.shooters = {Y, Y, Y, Y, Y};
    return level;
}

// The layer's cells, for a trace computed apart from the layer.
struct LayerCells {
    // The trace asks its board only through at(cell), so this thin adapter lets it read the live
    // layer the way other tests let it read a board of ints. An empty cell comes back as a null
    // pointer instead of 0. It holds a reference, so the layer must outlive it.
    const LayerBubbleBase& layer;
    BBubble* at(Pos cell) const { return layer.bubbleAt(cell); }
};

class PlayAimTest : public PlayLayerTest {
protected:
    engine::Node* cannon() { return findNode(layer().getBoardPanel(), "Image_cannon"); }
};

// An aim in degrees, counted from the right with 90 straight up, and the number of wall bounces
// expected on the way.
struct AngleCase {
    double degrees;
    int bounces;
};

// PlayAimTest is already a test fixture, so the parameter is added through WithParamInterface;
// TestWithParam would bring in a second test base class.
class LandingPredictionTest : public PlayAimTest,
                              public ::testing::WithParamInterface<AngleCase> {};

TEST_P(LandingPredictionTest, TheShotSettlesInThePredictedCell) {
    ASSERT_NE(play(ceilingLevel()), nullptr);
    const engine::Vec2 target = aimPoint(GetParam().degrees);
    // The touch is held, not released, so that the prediction can be read while the aim line is
    // still up.
    touchBegan(toWorld(target));
    step();
    const Pos predicted = layer().getLandingCell();
    ASSERT_TRUE(board_rules::isPlayableCell(*layer().getLevelConfig(), predicted));
    EXPECT_EQ(layer().bubbleAt(predicted), nullptr);

    // The same trace computed apart, from where the bubble sits in the turned cannon.
    BBubble* shot = layer().getShotBubble();
    const engine::Size panel = layer().getBoardPanel()->getBoundingBox().size;
    LineGeometry geometry(*layer().getLevelConfig(), layer().getRadius(), panel.width,
                          panel.height);
    // The angle is measured from the cannon's position, but the trace below starts at the bubble's
    // position. Mixing the two up would shift the path.
    const float angle = Tools::getAngle(cannon()->getPosition(), target);
    const LineAimTrace trace =
        LineAimTrace::trace(LayerCells{layer()}, *layer().getLevelConfig(), geometry,
                            cannon()->getPositionY(), shot->getPosition(), angle);
    EXPECT_EQ(trace.landingCell, predicted);
    EXPECT_EQ(trace.bounces, GetParam().bounces);

    // Releasing at the point of the touch keeps the aim unchanged, so the shot must follow the
    // line that was predicted.
    touchEnded(toWorld(target));
    step();
    settle();
    EXPECT_EQ(layer().getGameStatus(), GAME_STATUS_READY);
    // The cell must hold the very bubble that was fired, and the exact position match below means
    // it has been snapped to the cell's centre, not left where its flight ended.
    ASSERT_EQ(layer().bubbleAt(predicted), shot);
    EXPECT_EQ(shot->getPos(), predicted);
    EXPECT_EQ(shot->getPosition(), layer().getMarixBubblePosition(predicted));
}

INSTANTIATE_TEST_SUITE_P(Angles, LandingPredictionTest,
                         ::testing::Values(AngleCase{90, 0}, AngleCase{75, 0}, AngleCase{112, 0},
                                           AngleCase{50, 1}, AngleCase{130, 1}, AngleCase{35, 2},
                                           AngleCase{146, 2}),
                         [](const auto& info) {
                             return "deg" + std::to_string(static_cast<int>(info.param.degrees));
                         });

// The world point whose board point makes the aim angle just reach `limit` (in double) and the
// one a float step beside it on the other side.
struct LimitPoints {
    engine::Vec2 inside;
    engine::Vec2 outside;
};

TEST_F(PlayAimTest, AimLimitsOf15And165DegreesBelongToTheRange) {
    ASSERT_NE(play(ceilingLevel()), nullptr);
    const engine::Vec2 c = cannon()->getPosition();
    // Goes through the same world-to-board conversion as a real touch, so the rounding in that
    // conversion is included in the boundary that is found.
    auto angleOf = [&](engine::Vec2 world) {
        return Tools::getAngle(c, layer().getBoardPanel()->convertToNodeSpace(world));
    };
    // Along a vertical line above the cannon's height the angle enters the range once; two
    // neighbouring float heights are found on either side of that boundary.
    auto limitPoints = [&](float x) {
        const float worldX = toWorld({x, c.y}).x;
        auto inRange = [&](float y) { return !aim_rules::isOutOfAngle(angleOf({worldX, y})); };
        // At the cannon's own height the angle is 0 on the right side and 180 degrees on the left,
        // both out of range. The upper end lies well inside the range, and the two expectations
        // confirm this before the search relies on it.
        float lo = toWorld({x, c.y}).y;
        float hi = lo + 400;
        EXPECT_FALSE(inRange(lo));
        EXPECT_TRUE(inRange(hi));
        // Bisection that keeps lo out of range and hi in range. It stops when no float lies
        // between them, so the two results differ by the smallest step a float can take.
        while (std::nextafter(lo, hi) != hi) {
            const float mid = lo + (hi - lo) / 2;
            (inRange(mid) ? hi : lo) = mid;
        }
        return LimitPoints{{worldX, hi}, {worldX, lo}};
    };
    // Each limit is approached from its own side: a point to the right of the cannon for 15
    // degrees and one to the left for 165.
    for (const auto& [x, limit] : {std::pair{c.x + 300, aim_rules::kLowestAngle},
                                   std::pair{c.x - 300, aim_rules::kHighestAngle}}) {
        const LimitPoints points = limitPoints(x);
        // The boundary found is the limit itself, compared in double.
        EXPECT_NEAR(static_cast<double>(angleOf(points.inside)), limit, 1e-6);
        // The limits are in radians, about 0.26 and 2.88, so comparing with 1 tells the lower from
        // the upper. The accepted angle may lie on the limit or inside it, never beyond.
        if (limit < 1)
            EXPECT_GE(static_cast<double>(angleOf(points.inside)), limit);
        else
            EXPECT_LE(static_cast<double>(angleOf(points.inside)), limit);
        // Read anew for each limit, because the previous pass has used up a shot.
        const int shotsBefore = layer().getShotsLeft();
        tap(points.outside);
        EXPECT_EQ(layer().getShotsLeft(), shotsBefore) << "fired at " << limit;
        tap(points.inside);
        EXPECT_EQ(layer().getShotsLeft(), shotsBefore - 1) << "did not fire at " << limit;
        // A touch is ignored while a bubble is in flight, so the next limit can be tried only once
        // the board is ready again.
        settle();
    }
    // 14.9 and 165.1 degrees are out of range.
    const int shots = layer().getShotsLeft();
    // Nothing settles in between, since neither aim may start a shot. The cannon must read 0
    // although the last accepted aim leaned it to about -75 degrees.
    shootAt(14.9);
    shootAt(165.1);
    EXPECT_EQ(layer().getShotsLeft(), shots);
    EXPECT_FLOAT_EQ(cannon()->getRotation(), 0.0f);
}

TEST_F(PlayAimTest, StraightUpTurnsTheCannonToZeroAndTheBubbleStaysInItsSlot) {
    ASSERT_NE(play(ceilingLevel()), nullptr);
    touchBegan(toWorld(aimPoint(60)));
    step();
    // The rotation is 90 minus the aim angle, so 60 degrees gives 30 and straight up gives 0.
    EXPECT_NEAR(cannon()->getRotation(), 30.0f, 1e-3);
    // The turn must not carry the bubble off: it is compared with the slot position both at 30
    // degrees and again at 0.
    EXPECT_EQ(layer().getShotBubble()->getPosition(), layer().cannonSlotPosition());
    const engine::Vec2 up = cannon()->getPosition() + engine::Vec2(0, 400);
    touchMoved(toWorld(up));
    step();
    EXPECT_FLOAT_EQ(cannon()->getRotation(), 0.0f);
    EXPECT_EQ(layer().getShotBubble()->getPosition(), layer().cannonSlotPosition());
    EXPECT_FALSE(layer().getDotList().empty());
    touchEnded(toWorld(up));
    step();
    EXPECT_EQ(layer().getShotsLeft(), 19);
}

TEST_F(PlayAimTest, TheBubbleInTheCannonDrawsAboveTheCannon) {
    ASSERT_NE(play(ceilingLevel()), nullptr);
    BBubble* shot = layer().getShotBubble();
    // A node with a higher local Z order is drawn later and so appears on top.
    EXPECT_GT(shot->getLocalZOrder(), cannon()->getLocalZOrder());
    EXPECT_GT(layer().getNextBubble()->getLocalZOrder(),
              findNode(layer().getBoardPanel(), "Image_next_board")->getLocalZOrder());
}

TEST_F(PlayAimTest, SmallMovesKeepTheAimLineAndLargerOnesRedrawIt) {
    ASSERT_NE(play(ceilingLevel()), nullptr);
    const engine::Vec2 start = aimPoint(70);
    touchBegan(toWorld(start));
    step();
    ASSERT_FALSE(layer().getDotList().empty());
    EXPECT_LE(layer().getDotList().size(), static_cast<std::size_t>(LineAimTrace::kMaxDots));
    // Remembering the sprite itself shows whether the line was kept: a redrawn line would be made
    // of other dots, even if they looked the same.
    engine::Sprite* firstDot = layer().getDotList().front();
    const float rotation = cannon()->getRotation();
    // A move of 6 across and 8 up is a distance of exactly 10, which still counts as small; only a
    // longer one redraws.
    touchMoved(toWorld(start + engine::Vec2(6, 8)));  // exactly 10 units
    step();
    EXPECT_EQ(layer().getDotList().front(), firstDot);
    EXPECT_EQ(cannon()->getRotation(), rotation);
    touchMoved(toWorld(start + engine::Vec2(-10.01f, 0)));
    step();
    // The rotation proves the redraw here. Comparing dot addresses would not, because a new sprite
    // may be given the memory of a deleted one.
    EXPECT_NE(cannon()->getRotation(), rotation);
    EXPECT_FALSE(layer().getDotList().empty());
}

TEST_F(PlayAimTest, LongAimLineShowsTwentyDotsWhoseBigOnesStepAlong) {
    FixtureLevel level = ceilingLevel();
    // The only bubble sits in the far right corner, so a straight shot travels up to the ceiling
    // and its path is long enough to reach the limit on dots.
    level.rows = {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, R}};
    ASSERT_NE(play(level), nullptr);
    touchBegan(toWorld(aimPoint(90)));
    step();
    ASSERT_EQ(layer().getDotList().size(), static_cast<std::size_t>(LineAimTrace::kMaxDots));
    stepSeconds(0.1f);
    auto bigDots = [&] {
        std::vector<int> big;
        // Collects the positions in the line of the dots drawn larger than a scale of 0.25.
        for (std::size_t i = 0; i < layer().getDotList().size(); ++i) {
            if (layer().getDotList()[i]->getScale() > 0.25f)
                big.push_back(static_cast<int>(i));
        }
        return big;
    };
    const std::vector<int> first = bigDots();
    ASSERT_EQ(first.size(), 4u);
    stepSeconds(0.1f);
    const std::vector<int> second = bigDots();
    ASSERT_EQ(second.size(), 4u);
    // Four big dots among twenty means one in five. The pattern moves one dot along in 0.1
    // seconds, and adding 5 before the remainder handles the wrap: from position 4 to 0 gives (0 -
    // 4 + 5) % 5 = 1.
    EXPECT_EQ((second[0] - first[0] + 5) % 5, 1);
}

TEST_F(PlayAimTest, ATouchThatNeverTracedALineDoesNotShoot) {
    ASSERT_NE(play(ceilingLevel()), nullptr);
    // Begins below the aiming range (no line), ends 8 units away inside it.
    const engine::Vec2 low = cannon()->getPosition() + engine::Vec2(200, 50);
    const engine::Vec2 inRange = low + engine::Vec2(0, 8);
    ASSERT_FALSE(aim_rules::isOutOfAngle(Tools::getAngle(cannon()->getPosition(), inRange)));
    touchBegan(toWorld(low));
    step();
    EXPECT_TRUE(layer().getDotList().empty());
    // The release point alone would be a valid aim. What stops the shot is that no line was drawn
    // during this touch.
    touchEnded(toWorld(inRange));
    step();
    EXPECT_EQ(layer().getShotsLeft(), 20);
    EXPECT_EQ(layer().getGameStatus(), GAME_STATUS_READY);

    // Begins in range, leaves it by more than 10 units, comes back within 10 of that point:
    // the old line is gone and no shot follows.
    touchBegan(toWorld(aimPoint(60)));
    step();
    ASSERT_FALSE(layer().getDotList().empty());
    touchMoved(toWorld(low));
    step();
    EXPECT_TRUE(layer().getDotList().empty());
    touchEnded(toWorld(inRange));
    step();
    EXPECT_EQ(layer().getShotsLeft(), 20);
}

TEST_F(PlayAimTest, TouchesOutsideTheReadyStateAreIgnored) {
    ASSERT_NE(play(ceilingLevel()), nullptr);
    // Leaves a bubble in flight, so the touch that follows arrives while the layer is not ready.
    shootAt(80);
    ASSERT_EQ(layer().getGameStatus(), GAME_STATUS_SHOOTING);
    touchBegan(toWorld(aimPoint(100)));
    step();
    EXPECT_TRUE(layer().getDotList().empty());
    touchEnded(toWorld(aimPoint(100)));
    step();
    settle();
    // Both counters are checked after the board has settled, which would also reveal a second shot
    // that had merely been delayed.
    EXPECT_EQ(layer().getShotsLeft(), 19);
    EXPECT_EQ(layer().getShotsFired(), 1);
}

TEST_F(PlayAimTest, AfterAShotTheCannonShowsItsFiringFramesAndTheLabelOneLess) {
    ASSERT_NE(play(ceilingLevel()), nullptr);
    auto* sprite = dynamic_cast<engine::Sprite*>(cannon());
    ASSERT_NE(sprite, nullptr);
    shootAt(80);
    auto* label = dynamic_cast<engine::ui::TextBMFont*>(
        findNode(layer().getBoardPanel(), "Label_left_bubble"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "19");
    // Compares the frame on display with the cached frame of that name.
    auto frameIs = [&](const char* name) {
        return sprite->isFrameDisplayed(
            engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name));
    };
    EXPECT_TRUE(frameIs("Cannon_1.png"));
    stepSeconds(0.1f);
    EXPECT_TRUE(frameIs("Cannon_2.png"));
    // By now 0.4 seconds have passed since the shot, and the cannon is back on its resting frame.
    stepSeconds(0.3f);
    EXPECT_TRUE(frameIs("Cannon_0.png"));
}

TEST_F(PlayAimTest, TheCompletionRuleEndsAShotOnce) {
    ASSERT_NE(play(ceilingLevel()), nullptr);
    // The waiting bubble's move into the cannon is the visible sign that the shot has ended, so it
    // is noted before firing.
    BBubble* waiting = layer().getNextBubble();
    shootAt(80);
    // Step until the shot has ended and the next bubble is on its way into the cannon.
    for (int i = 0; i < 600 && layer().getShotBubble() != waiting; ++i) step();
    ASSERT_EQ(layer().getShotBubble(), waiting);
    // This is the moment that matters: the bubbles have already moved up, but the status still
    // says shooting, so the status alone cannot tell that the shot is over.
    ASSERT_EQ(layer().getGameStatus(), GAME_STATUS_SHOOTING);
    BBubble* next = layer().getNextBubble();
    // A second arrival at the rule (another last callback) must not end the shot again.
    layer().dropBubbleAMOver();
    // Ending the shot a second time would move the queue on again, replacing the bubble in the
    // cannon and the one waiting behind it.
    EXPECT_EQ(layer().getShotBubble(), waiting);
    EXPECT_EQ(layer().getNextBubble(), next);
    settle();
    EXPECT_EQ(layer().getGameStatus(), GAME_STATUS_READY);
    EXPECT_EQ(layer().getShotsLeft(), 19);
}

}  // namespace
