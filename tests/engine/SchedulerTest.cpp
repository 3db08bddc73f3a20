/*
 * Checks in which frame, in which order and with what delta scheduled callbacks run, by counting
 * whole frames instead of measuring time. The fixture puts one node into a running scene; a test
 * registers callbacks on that node, on others or on the scheduler itself, advances with step(),
 * and then reads the counters or lists the callbacks changed. The expected numbers rest on 60
 * frames a second, so 0.5 s is 30 frames and 0.1 s is 6.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineHarness.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/schedule/Scheduler.h"

using engine::Node;
using engine::Scheduler;

namespace {

class SchedulerTest : public EngineTest {
protected:
    // The node joins the running scene here because callbacks of a node outside it do not advance.
    void SetUp() override {
        EngineTest::SetUp();
        scene = engine::Scene::create();
        runScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    // The frames (counted from 1 after SetUp) in which `fired` grew.
    std::vector<int> framesFired(int frames, const int& fired) {
        std::vector<int> result;
        // Only growth after this point counts, so `fired` may start above zero. It has to be the
        // very counter the callback changes, since the reference is read again after each step.
        int seen = fired;
        for (int f = 1; f <= frames; ++f) {
            step();
            // A callback that ran twice in one frame lists that frame twice, so a double run shows
            // up as a mismatch.
            for (; seen < fired; ++seen) result.push_back(f);
        }
        return result;
    }
    engine::Scene* scene = nullptr;
    Node* node = nullptr;
};

struct IntervalCase {
    const char* what;
    float interval;
    // Runs after the first one: 2 gives three runs, 0 gives a single run.
    unsigned repeat;
    // A delay above zero takes the place of the first interval: 0.25 with an interval of 0.5 fires
    // at frames 15, 45 and 75.
    float delay;
    int frames;
    std::vector<int> expected;
};

class SchedulerIntervalTest : public SchedulerTest,
                              public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(SchedulerIntervalTest, FiresAtTheRightFrames) {
    const IntervalCase& c = GetParam();
    int fired = 0;
    node->schedule([&](float) { ++fired; }, c.interval, c.repeat, c.delay, "k");
    EXPECT_EQ(framesFired(c.frames, fired), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SchedulerIntervalTest,
    ::testing::Values(
        IntervalCase{"per frame", 0, Scheduler::kRepeatForever, 0, 3, {1, 2, 3}},
        IntervalCase{"every half second", 0.5f, Scheduler::kRepeatForever, 0, 95, {30, 60, 90}},
        IntervalCase{
            "delay then interval", 0.5f, Scheduler::kRepeatForever, 0.25f, 80, {15, 45, 75}},
        IntervalCase{"repeat 2 runs three times", 0.1f, 2, 0, 60, {6, 12, 18}},
        IntervalCase{"once after a delay", 0, 0, 0.5f, 60, {30}},
        IntervalCase{"delay with repeats", 1.0f, 1, 0.5f, 200, {30, 90}}),
    [](const auto& info) { return harness::caseName(info.param.what); });

TEST_F(SchedulerTest, CallbacksRunInTheOrderTheyWereScheduled) {
    std::vector<std::string> order;
    Node* other = Node::create();
    scene->addChild(other);
    node->schedule([&](float) { order.push_back("a"); }, "a");
    other->schedule([&](float) { order.push_back("b"); }, "b");
    // An interval callback takes its turn among the per-frame ones when it is due.
    other->schedule([&](float) { order.push_back("i"); }, 0.05f, "i");
    node->schedule([&](float) { order.push_back("c"); }, "c");
    // Rescheduling keeps the place in the order.
    node->schedule([&](float) { order.push_back("a2"); }, "a");
    // 0.05 s is three frames, so "i" appears only in the third, between "b" and "c" where it was
    // registered.
    step(3);
    EXPECT_EQ(order,
              (std::vector<std::string>{"a2", "b", "c", "a2", "b", "c", "a2", "b", "i", "c"}));
}

TEST_F(SchedulerTest, StoppedByKeyWithoutTouchingOthers) {
    int pulse = 0, other = 0;
    node->schedule([&](float) { ++pulse; }, 0.1f, "pulse");
    node->schedule([&](float) { ++other; }, "other");
    step(12);
    EXPECT_EQ(pulse, 2);
    EXPECT_TRUE(node->isScheduled("pulse"));
    node->unschedule("pulse");
    EXPECT_FALSE(node->isScheduled("pulse"));
    EXPECT_TRUE(node->isScheduled("other"));
    step(12);
    EXPECT_EQ(pulse, 2);
    EXPECT_EQ(other, 24);
    node->unscheduleAllCallbacks();
    step();
    EXPECT_EQ(other, 24);
}

TEST_F(SchedulerTest, CallbackMayUnscheduleOrReplaceItself) {
    int first = 0, second = 0;
    node->schedule(
        [&](float) {
            ++first;
            node->schedule([&](float) { ++second; }, "self");
        },
        "self");
    // This first runs in frame 3, after "self" has had its turn there, because "self" was
    // scheduled earlier. It removes its own entry and then still uses the captured fixture, so the
    // closure must stay alive until it returns.
    node->schedule(
        [&](float) {
            node->unschedule("quitter");
            node->unschedule("self");
        },
        0.05f, "quitter");
    step(5);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2) << "the replacement runs from frame 2 until frame 3 unschedules it";
    EXPECT_FALSE(node->isScheduled("self"));
    EXPECT_FALSE(node->isScheduled("quitter"));
}

TEST_F(SchedulerTest, ScheduledDuringAFrameStartsCountingInTheNext) {
    int fired = 0;
    node->scheduleOnce([&](float) { node->scheduleOnce([&](float) { ++fired; }, 0.5f, "inner"); },
                       0.5f, "outer");
    // outer at frame 30; inner 0.5 s later, frame 60.
    EXPECT_EQ(framesFired(70, fired), (std::vector<int>{60}));
}

TEST_F(SchedulerTest, CallbacksOfANodeOutsideTheSceneWaitUntilItEnters) {
    Node* waiting = Node::create();
    int fired = 0;
    waiting->scheduleOnce([&](float) { ++fired; }, 0.5f, "later");
    // Twice the delay passes here without counting; the full 30 frames still have to run after the
    // node enters.
    step(60);
    EXPECT_EQ(fired, 0);
    scene->addChild(waiting);
    EXPECT_EQ(framesFired(40, fired), (std::vector<int>{30}));
}

TEST_F(SchedulerTest, GlobalCallbacksAndTargetPause) {
    Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    int global = 0;
    // With a null target the callback belongs to no node, so pausing `node` leaves it running; the
    // same null is needed to unschedule it.
    scheduler->schedule([&](float) { ++global; }, nullptr, 0, false, "global");
    int own = 0;
    node->schedule([&](float) { ++own; }, "own");
    scheduler->pauseTarget(node);
    EXPECT_TRUE(scheduler->isTargetPaused(node));
    step(3);
    EXPECT_EQ(global, 3);
    EXPECT_EQ(own, 0);
    scheduler->resumeTarget(node);
    step(2);
    EXPECT_EQ(own, 2);
    scheduler->unschedule("global", nullptr);
    step();
    EXPECT_EQ(global, 5);
}

TEST_F(SchedulerTest, TheDeltaPassedIsTheIntervalOrTheFrame) {
    std::vector<float> passed;
    // Scheduled first but due only at frame 15, so its delta is the second entry in `passed`.
    node->schedule([&](float dt) { passed.push_back(dt); }, 0.25f, 0, 0, "interval");
    node->schedule([&](float dt) { passed.push_back(dt); }, 0, 0, 0, "frame");
    step(20);
    ASSERT_EQ(passed.size(), 2u);
    EXPECT_FLOAT_EQ(passed[0], kFrame);
    EXPECT_FLOAT_EQ(passed[1], 0.25f);
}

}  // namespace
