/*
 * Tests how actions change nodes over time, counted in frames of 1/60 s. An action is started on a
 * node, a number of frames is stepped, and the node's state or the callbacks fired are compared
 * with values worked out by hand. A table covers the end and middle values of the single actions,
 * and the tests after it cover timing across frame borders, stopping, removal and lifetime.
 * Because time moves only when a test steps it, the exact frame in which something happens can be
 * checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/EngineHarness.h"
#include "engine/action/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

class ActionTest : public EngineTest {
protected:
    // The base set-up comes first because the scene needs a running engine. The node is put into
    // the running scene, as actions on a node outside it do not advance.
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        runScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    Scene* scene = nullptr;
    Node* node = nullptr;
};

// What an action does to a fresh node after a number of frames.
struct ValueCase {
    const char* what;
    // A factory rather than a finished action: the table is built before the fixture has set up
    // the engine, so the action is created inside the test.
    std::function<Action*()> make;
    int frames;
    std::function<float(Node*)> read;
    float expected;
};

class ActionValueTest : public ActionTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ActionValueTest, ValueAtAKnownTime) {
    const ValueCase& c = GetParam();
    // The start values are deliberately not neutral, so an action that sets a value and one that
    // adds to it give different results. ScaleTo 4 ends at 4, for example, while ScaleBy 3 takes 2
    // to 6.
    node->setPosition(10, 20);
    node->setRotation(30);
    node->setScale(2);
    node->setOpacity(200);
    node->setColor(Color3B{100, 100, 100});
    node->runAction(c.make());
    // The action is started between frames, so the first stepped frame already counts towards it:
    // 30 frames are exactly 0.5 s.
    step(c.frames);
    EXPECT_NEAR(c.read(node), c.expected, 0.02f) << c.what;
}

float posX(Node* n) {
    return n->getPositionX();
}
float posY(Node* n) {
    return n->getPositionY();
}
float rot(Node* n) {
    return n->getRotation();
}
float scaleX(Node* n) {
    return n->getScaleX();
}
float scaleY(Node* n) {
    return n->getScaleY();
}
float opacity(Node* n) {
    return n->getOpacity();
}
float red(Node* n) {
    return n->getColor().r;
}
float visible(Node* n) {
    return n->isVisible() ? 1.0f : 0.0f;
}

// An easing around a 1 s MoveBy of 100 along x (from x = 10).
template <typename Wrap>
std::function<Action*()> eased(Wrap wrap) {
    // The wrapper is captured by value because the factory runs long after this call has returned.
    // With x = 10 + 100 * eased time and rate 2, EaseIn at 0.5 gives 0.25 and x = 35, EaseOut at
    // 0.25 gives the root 0.5 and x = 60, and EaseInOut at 0.25 gives 0.5 * 0.5 * 0.5 = 0.125 and
    // x = 22.5.
    return [wrap] { return wrap(MoveBy::create(1.0f, Vec2(100, 0))); };
}

// Frames divided by 60 give the seconds. RotateTo 330 from 30 turns back by 60 and ends at -30,
// since the angle is not brought into 0 to 360. TintBy 300 on 100 makes 400, which wraps at 256 to
// 144. In the Spawn of unequal lengths, 60 frames are half of the 2 s turn: 30 + 45 = 75. Repeat
// at 75 frames is in the middle of its third move: 10 + 10 + 10 + 5 = 35.
INSTANTIATE_TEST_SUITE_P(
    Values, ActionValueTest,
    ::testing::Values(
        ValueCase{"MoveTo half way", [] { return MoveTo::create(1, Vec2(110, 20)); }, 30, posX, 60},
        ValueCase{"MoveTo ends exactly", [] { return MoveTo::create(1, Vec2(110, 20)); }, 60, posX,
                  110},
        ValueCase{"MoveTo stays at the end", [] { return MoveTo::create(1, Vec2(110, 20)); }, 90,
                  posX, 110},
        ValueCase{"MoveBy", [] { return MoveBy::create(0.5f, Vec2(0, -40)); }, 15, posY, 0},
        ValueCase{"RotateBy", [] { return RotateBy::create(1, 90); }, 60, rot, 120},
        ValueCase{"RotateTo short way", [] { return RotateTo::create(1, 330); }, 60, rot, -30},
        ValueCase{"ScaleTo", [] { return ScaleTo::create(1, 4); }, 30, scaleX, 3},
        ValueCase{"ScaleTo xy", [] { return ScaleTo::create(1, 0.8f, 1.1f); }, 60, scaleY, 1.1f},
        ValueCase{"ScaleBy", [] { return ScaleBy::create(1, 3); }, 60, scaleX, 6},
        ValueCase{"FadeOut", [] { return FadeOut::create(1); }, 30, opacity, 100},
        ValueCase{"FadeIn", [] { return FadeIn::create(1); }, 60, opacity, 255},
        ValueCase{"FadeTo", [] { return FadeTo::create(1, 0); }, 45, opacity, 50},
        ValueCase{"TintTo", [] { return TintTo::create(1, 200, 0, 0); }, 30, red, 150},
        ValueCase{"TintBy wraps round", [] { return TintBy::create(1, 300, 0, 0); }, 60, red, 144},
        ValueCase{"Hide", [] { return Hide::create(); }, 1, visible, 0},
        ValueCase{"Show after Hide",
                  [] { return Sequence::create(Hide::create(), Show::create()); }, 1, visible, 1},
        ValueCase{"Place", [] { return Place::create(Vec2(7, 8)); }, 1, posX, 7},
        ValueCase{"Sequence second half",
                  [] {
                      // After 90 frames the first move is complete at 110 and the second is half
                      // way through its -50, which gives 85.
                      return Sequence::create(MoveBy::create(1, Vec2(100, 0)),
                                              MoveBy::create(1, Vec2(-50, 0)));
                  },
                  90, posX, 85},
        ValueCase{
            "Spawn runs both",
            [] { return Spawn::create(MoveBy::create(1, Vec2(100, 0)), RotateBy::create(2, 90)); },
            60, rot, 75},
        ValueCase{
            "Spawn longest decides",
            [] { return Spawn::create(MoveBy::create(0.5f, Vec2(100, 0)), DelayTime::create(2)); },
            45, posX, 110},
        ValueCase{"Repeat three times",
                  [] { return Repeat::create(MoveBy::create(0.5f, Vec2(10, 0)), 3); }, 75, posX,
                  35},
        ValueCase{"Repeat stops after n",
                  [] { return Repeat::create(MoveBy::create(0.5f, Vec2(10, 0)), 3); }, 200, posX,
                  40},
        ValueCase{"RepeatForever wraps",
                  [] {
                      // 165 frames are 2.75 s: two full cycles that cancel out, then the move out
                      // and half the move back, so x = 10 + 20 - 10 = 20.
                      return RepeatForever::create(Sequence::create(
                          MoveBy::create(0.5f, Vec2(20, 0)), MoveBy::create(0.5f, Vec2(-20, 0))));
                  },
                  165, posX, 20},
        ValueCase{"Reverse of a sequence",
                  [] {
                      // Reversing swaps the order as well as the directions. The y move of -50
                      // therefore runs in the first second, and 20 becomes -30; with the old order
                      // y would still be 20.
                      return Sequence::create(MoveBy::create(1, Vec2(100, 0)),
                                              MoveBy::create(1, Vec2(0, 50)))
                          ->reverse();
                  },
                  60, posY, -30},
        ValueCase{"EaseIn rate 2 at half",
                  eased([](FiniteTimeAction* a) { return EaseIn::create(a, 2); }), 30, posX, 35},
        ValueCase{"EaseOut rate 2 at quarter",
                  eased([](FiniteTimeAction* a) { return EaseOut::create(a, 2); }), 15, posX, 60},
        ValueCase{"EaseInOut rate 2 at quarter",
                  eased([](FiniteTimeAction* a) { return EaseInOut::create(a, 2); }), 15, posX,
                  22.5f},
        ValueCase{"EaseInOut rate 2 at three quarters",
                  eased([](FiniteTimeAction* a) { return EaseInOut::create(a, 2); }), 45, posX,
                  97.5f},
        // Back in pulls back first: at t = 0.25, 0.0625 * (2.70158 * 0.25 - 1.70158) < 0.
        ValueCase{"EaseBackIn pulls back",
                  eased([](FiniteTimeAction* a) { return EaseBackIn::create(a); }), 15, posX,
                  10 + 100 * (0.0625f * (2.70158f * 0.25f - 1.70158f))},
        // Back out overshoots: at t = 0.75, 1 + 0.0625 * (2.70158 * -0.25 + 1.70158) > 1.
        ValueCase{"EaseBackOut overshoots",
                  eased([](FiniteTimeAction* a) { return EaseBackOut::create(a); }), 45, posX,
                  10 + 100 * (1 + 0.0625f * (-0.25f * 2.70158f + 1.70158f))},
        ValueCase{"EaseQuinticActionIn at half",
                  eased([](FiniteTimeAction* a) { return EaseQuinticActionIn::create(a); }), 30,
                  posX, 10 + 100.0f / 32},
        ValueCase{"Eased action ends exactly",
                  eased([](FiniteTimeAction* a) { return EaseBackOut::create(a); }), 60, posX,
                  110}),
    [](const auto& info) { return harness::caseName(info.param.what); });

TEST_F(ActionTest, EndCallbackFiresInTheFrameItsTimeHasElapsed) {
    // Frame n of the test ends at n/60 s: the moves end in frame 30, the delay in frame 42.
    std::vector<int> firedAt;
    // The total may already include earlier frames, so the test counts from its own start.
    const std::uint64_t base = Director::getInstance()->getTotalFrames();
    // During a frame the director has not counted it yet.
    auto nowFrame = [&] {
        return static_cast<int>(Director::getInstance()->getTotalFrames() - base) + 1;
    };
    // Two moves of 0.25 s end at 0.5 s, or frame 30, and the delay adds 12 frames. The last two
    // callbacks take no time, so both fire in frame 42.
    node->runAction(Sequence::create(
        {MoveBy::create(0.25f, Vec2(1, 0)), MoveBy::create(0.25f, Vec2(1, 0)),
         CallFunc::create([&] { firedAt.push_back(nowFrame()); }), DelayTime::create(0.2f),
         CallFunc::create([&] { firedAt.push_back(nowFrame()); }),
         CallFunc::create([&] { firedAt.push_back(nowFrame()); })}));
    step(29);
    EXPECT_TRUE(firedAt.empty());
    step(1);
    ASSERT_EQ(firedAt.size(), 1u);
    EXPECT_EQ(firedAt[0], 30);
    step(20);
    EXPECT_EQ(firedAt, (std::vector<int>{30, 42, 42}));
    // A finished action is taken off the node, so nothing is left running after the last callback.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, LeftOverTimeCarriesIntoTheNextAction) {
    // 0.11 s is not a whole number of frames: the second move starts inside frame 7.
    node->runAction(
        Sequence::create(MoveBy::create(0.11f, Vec2(10, 0)), MoveBy::create(0.11f, Vec2(0, 10))));
    // Six frames are 0.1 s, short of the 0.11 s that the first move needs.
    step(6);
    EXPECT_LT(node->getPositionX(), 10);
    step(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    // Frame 7 ends at 0.1167 s, so 0.0067 s are left over for the second move, which is about 0.61
    // of its 10 units. Were the rest dropped at the change-over, y would still be 0 here.
    EXPECT_NEAR(node->getPositionY(), (7.0f / 60 - 0.11f) / 0.11f * 10, 1e-3);
    // Both moves together take 0.22 s, or 13.2 frames: unfinished after frame 13, finished in
    // frame 14.
    step(6);
    EXPECT_LT(node->getPositionY(), 10);
    step(1);
    EXPECT_FLOAT_EQ(node->getPositionY(), 10);
}

TEST_F(ActionTest, InstantSequenceRunsAtOnceAndRepeatOfInstantRunsNTimes) {
    int calls = 0;
    node->runAction(
        Sequence::create(CallFunc::create([&] { ++calls; }), CallFunc::create([&] { ++calls; })));
    // Three instant runs fit into a single frame: 2 from the sequence and 3 * 10 from the repeat
    // make 32. Spreading the repeats over several frames would fail the first check.
    node->runAction(Repeat::create(CallFunc::create([&] { calls += 10; }), 3));
    step();
    EXPECT_EQ(calls, 32);
    // Further frames add nothing, so neither action runs again once it is done.
    step(3);
    EXPECT_EQ(calls, 32);
}

TEST_F(ActionTest, ActionOnANodeOutsideTheSceneWaitsUntilItEnters) {
    Node* waiting = Node::create();
    waiting->runAction(MoveBy::create(1, Vec2(60, 0)));
    // Half a second passes without counting. The move stays registered and starts from the
    // beginning when the node enters, so 30 later frames give half of 60.
    step(30);
    EXPECT_EQ(waiting->getPositionX(), 0);
    EXPECT_EQ(waiting->getNumberOfRunningActions(), 1u);
    scene->addChild(waiting);
    step(30);
    EXPECT_NEAR(waiting->getPositionX(), 30, 1e-3);
}

TEST_F(ActionTest, StopByTagAndStopAllLeaveTheNodeWhereItWas) {
    // The move covers one unit a frame and the turn one degree a frame, so the expected values
    // below are simply the frames for which each ran.
    Action* move = node->runAction(MoveBy::create(1, Vec2(60, 0)));
    move->setTag(5);
    node->runAction(RotateBy::create(1, 60));
    EXPECT_EQ(node->getActionByTag(5), move);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    step(10);
    node->stopActionByTag(5);
    EXPECT_EQ(node->getActionByTag(5), nullptr);
    // Stopping by tag ends the move at 10, while the untagged turn goes on to 20. Neither is put
    // back to its start or taken to its end.
    step(10);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    EXPECT_NEAR(node->getRotation(), 20, 1e-3);
    node->stopAllActions();
    step(10);
    EXPECT_NEAR(node->getRotation(), 20, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, StoppingFromInsideACallbackIsSafe) {
    int after = 0;
    Action* forever = RepeatForever::create(RotateBy::create(0.1f, 10));
    node->runAction(forever);
    // The callback stops the very sequence it belongs to, along with the endless turn, while the
    // actions are being updated. The step after it would otherwise be due in the same frame.
    node->runAction(Sequence::create(CallFunc::create([&] { node->stopAllActions(); }),
                                     CallFunc::create([&] { ++after; })));
    step(3);
    EXPECT_EQ(after, 0) << "the rest of a stopped sequence does not run";
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RemoveSelfEndsTheNodeAndItsActions) {
    bool reached = false;
    node->runAction(MoveBy::create(5, Vec2(100, 0)));
    // The delay ends in frame 6. The callback behind the removal would be due in that same frame,
    // so it staying silent shows that removal cuts the sequence short.
    node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                     CallFunc::create([&] { reached = true; })));
    step(6);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_FALSE(reached);
    // More frames are run to see that updating goes on without the removed node. The node pointer
    // is not used again, since the scene no longer holds it.
    step(2);
}

TEST_F(ActionTest, ActionStartedInsideAFrameFirstCountsTimeInTheNextFrame) {
    // Started from a call-back at the end of frame 30, a 0.5 s move ends in frame 60.
    Node* other = Node::create();
    scene->addChild(other);
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] {
                                         other->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
                                     })));
    step(30);
    // The move exists by the end of frame 30 but has used none of that frame's time.
    EXPECT_EQ(other->getPositionX(), 0);
    step(29);
    EXPECT_LT(other->getPositionX(), 30);
    step(1);
    EXPECT_NEAR(other->getPositionX(), 30, 1e-4);
}

TEST_F(ActionTest, InstantHeadOfAnActionStartedInAFrameHappensInThatFrame) {
    // Started by a callback in frame 10: the call-back runs in frame 10 and the 0.5 s move
    // after it ends 30 frames later.
    int calledInFrame = 0;
    int frame = 0;
    node->schedule(
        [&](float) {
            // The scheduled function runs in each frame; the guard starts the sequence once, in
            // the tenth.
            if (++frame != 10)
                return;
            node->runAction(Sequence::create(CallFunc::create([&] { calledInFrame = frame; }),
                                             MoveBy::create(0.5f, Vec2(30, 0))));
        },
        "starter");
    step(10);
    EXPECT_EQ(calledInFrame, 10);
    // The instant head has run, yet the move behind it has been given no time. It therefore needs
    // frames 11 to 40, and is still short of its end after 29 of them.
    EXPECT_EQ(node->getPositionX(), 0);
    step(29);
    EXPECT_LT(node->getPositionX(), 30);
    step(1);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-4);
}

TEST_F(ActionTest, ManyActionsRunOnOneNode) {
    node->runAction(MoveBy::create(1, Vec2(60, 0)));
    node->runAction(MoveBy::create(1, Vec2(0, 60)));
    node->runAction(FadeTo::create(1, 0));
    step(60);
    // Two moves from the same start: the later one writes last and keeps x from its own start.
    EXPECT_NEAR(node->getPositionY(), 60, 1e-3);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(ActionTest, SetSpriteFrameIgnoresNodesThatAreNotSprites) {
    // The target is a plain node, so the action has nothing to change. It must still finish like
    // other instant actions instead of staying on the node.
    node->runAction(SetSpriteFrame::create("missing.png"));
    step();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionsRetainTheirTarget) {
    Node* loose = Node::create();
    loose->runAction(MoveBy::create(1, Vec2(1, 0)));
    step(2);  // the pool drained, yet the action manager keeps it
    EXPECT_EQ(loose->getNumberOfRunningActions(), 1u);
    // This ends the hold that kept the node alive, so the pointer must not be used afterwards.
    loose->stopAllActions();
}

// The tutorial's guide pulse: a white picture tinted by (20, 30, 30) and then (255, 255, 255),
// a second each, for ever, must change visibly within every cycle and come round again.
TEST_F(ActionTest, TintByOnWhitePulses) {
    node->setColor(Color3B::WHITE);
    node->runAction(RepeatForever::create(
        Sequence::create(TintBy::create(1, 20, 30, 30), TintBy::create(1, 255, 255, 255))));
    // A cycle adds 30 + 255 = 285 to green, which is 29 after wrapping, so the cycles start from
    // different shades: 255, then 28, then 57. The climb of 255 still passes through nearly the
    // whole range each time, at about 4 a frame, so it cannot jump over the dark or the bright
    // band.
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        // The extremes start reversed, so the first colour read replaces both as needed.
        int darkest = 255, brightest = 0;
        for (int frame = 0; frame < 120; ++frame) {
            step();
            darkest = std::min<int>(darkest, node->getColor().g);
            brightest = std::max<int>(brightest, node->getColor().g);
        }
        EXPECT_LT(darkest, 60);
        EXPECT_GT(brightest, 240);
    }
    // The first second of the first cycle: dark at once, then a little lighter.
    node->stopAllActions();
    node->setColor(Color3B::WHITE);
    node->runAction(TintBy::create(1, 20, 30, 30));
    // A tenth of the tint adds 2 to red and 3 to green and blue. From 255 that wraps to 1 and 2,
    // which is why white turns dark at once.
    step(6);
    EXPECT_EQ(node->getColor(), (Color3B{1, 2, 2}));
    step(54);
    EXPECT_EQ(node->getColor(), (Color3B{19, 29, 29}));
}

TEST_F(ActionTest, TintByAndItsReverseComeBackExactly) {
    node->setColor(Color3B{250, 3, 128});
    // The channels wrap in both directions: 250 + 20 becomes 14, 3 - 30 becomes 229 and 128 + 200
    // becomes 72. Clamping would lose the overshoot, and the reverse could not return to the
    // starting colour.
    auto* there = TintBy::create(0.5f, 20, -30, 200);
    node->runAction(Sequence::create(there, there->reverse()));
    step(30);
    EXPECT_EQ(node->getColor(), (Color3B{14, 229, 72}));
    step(30);
    EXPECT_EQ(node->getColor(), (Color3B{250, 3, 128}));
}

}  // namespace
