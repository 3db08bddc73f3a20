/*
 * Pins the text, clock, language, angle, counting, action and bubble-list helpers of Tools to
 * worked values. The text and angle cases are plain tables, while the helpers that act on nodes
 * run in a scene that the tests advance with stepBy(), so label, position and scale can be sampled
 * at chosen instants. The audio engine is replaced by a recorder that the fixture empties once the
 * sounds are loaded, which lets a test see just the sounds its own builders asked for.
 */
#include "screens/Tools.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "data/DataCenter.h"
#include "engine/EngineHarness.h"
#include "engine/action/FiniteTimeAction.h"
#include "engine/action/RepeatForever.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/device/Device.h"
#include "engine/scene/BitmapLabel.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/TextBMFont.h"
#include "play/BBubble.h"

namespace {

constexpr double kPi = std::numbers::pi;

TEST(ToolsText, NumberFormatGroupsThreeDigits) {
    // The cases lie on both sides of each new comma, such as 999 and 1,000, and check that zeros
    // inside a group are kept. The last one expects unsigned long to have 64 bits.
    const std::pair<unsigned long, const char*> cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {12345, "12,345"},
        {100000, "100,000"},
        {123456, "123,456"},
        {1000000, "1,000,000"},
        {1234567, "1,234,567"},
        {ULONG_MAX, "18,446,744,073,709,551,615"},
    };
    for (const auto& [n, text] : cases) {
        EXPECT_EQ(Tools::numberFormat(n), text) << n;
    }
}

TEST(ToolsText, TimeStrShowsHoursOnlyFromOneHourOn) {
    // 3661 is one hour, one minute and one second. Hours do not wrap into days: 360000 seconds
    // show as 100 hours.
    const std::pair<long, const char*> cases[] = {
        {0, "00:00"},       {59, "00:59"},       {60, "01:00"},
        {299, "04:59"},     {3599, "59:59"},     {3600, "01:00:00"},
        {3661, "01:01:01"}, {86399, "23:59:59"}, {360000, "100:00:00"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(Tools::getTimeStr(seconds), text) << seconds;
    }
}

TEST(ToolsText, CurrentTimeIsTheDeviceClock) {
    engine::Device::setClockOverride(1700000123);
    // An EXPECT lets the test go on after a failure, so the clock override below is cleared either
    // way; there is no fixture to do it.
    EXPECT_EQ(Tools::getcurrTime(), 1700000123);
    engine::Device::clearClockOverride();
}

TEST(ToolsText, TraditionalChineseOnlyForTheZhHantTag) {
    // A Taiwan locale counts as traditional just like the zh-Hant tag, whereas a bare zh does not.
    const std::pair<const char*, bool> cases[] = {
        {"zh-Hant", true},      {"zh_TW.UTF-8", true}, {"zh", false},
        {"zh_CN.UTF-8", false}, {"en", false},         {"ja", false},
    };
    for (const auto& [device, traditional] : cases) {
        engine::Device::setLanguageOverride(device);
        EXPECT_EQ(Tools::isTWChinese(), traditional) << device;
    }
    engine::Device::clearLanguageOverride();
}

// The two results use different ranges. The direction (1, -1) is 7/4 pi in radians but -45 in
// degrees, while (-1, -1) is 5/4 pi and 225, so one field can't be computed from the other.
struct AngleCase {
    engine::Vec2 from;
    engine::Vec2 to;
    double radians;
    double degrees;
};

TEST(ToolsAngle, AngleAndAngleDuByQuadrantAndAxis) {
    const AngleCase cases[] = {
        {{0, 0}, {1, 1}, kPi / 4, 45},
        {{0, 0}, {-1, 1}, 3 * kPi / 4, 135},
        {{0, 0}, {-1, -1}, 5 * kPi / 4, 225},
        {{0, 0}, {1, -1}, 7 * kPi / 4, -45},
        // On an axis getAngleDu gives 0; getAngle follows its first matching case.
        {{0, 0}, {0, 5}, kPi / 2, 0},
        {{0, 0}, {3, 0}, 0, 0},
        {{0, 0}, {-3, 0}, kPi, 0},
        {{0, 0}, {0, -2}, 3 * kPi / 2, 0},
        // From a cannon at (320, 100): the aiming range's edges.
        {{320, 100},
         {320 + 100 * std::cos(kPi / 12), 100 + 100 * std::sin(kPi / 12)},
         kPi / 12,
         15},
        {{320, 100},
         {320 + 100 * std::cos(11 * kPi / 12), 100 + 100 * std::sin(11 * kPi / 12)},
         11 * kPi / 12,
         165},
        // The same point: no direction, answered with 0 (outside the aiming range).
        {{5, 5}, {5, 5}, 0, 0},
    };
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.from.x << "," << c.from.y << ") -> (" << c.to.x
                                        << "," << c.to.y << ")");
        // The tolerances absorb the rounding of the end points computed with cos and sin. An error
        // of 1e-5 radians is about 6e-4 degrees, so the limit for degrees is wider.
        EXPECT_NEAR(Tools::getAngle(c.from, c.to), c.radians, 1e-5);
        EXPECT_NEAR(Tools::getAngleDu(c.from, c.to), c.degrees, 1e-3);
    }
}

// Runs the helpers on nodes of a running scene, with the sound tables loaded.
class ToolsActionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The order matters from here on: the store is in memory before the player data is remade,
        // and the recorder is installed before the audio manager is remade and loads its sounds.
        engine::KeyValueStore::getInstance().openInMemory();
        DataCenter::resetForTests();
        recorder_ = &engine::RecordingAudioEngine::install();
        AudioManager::resetForTests();
        AudioManager::getInstance()->loadMusic();
        recorder_->clear();
        scene_ = engine::Scene::create();
        runScene(scene_);
        label_ = engine::BitmapLabel::create("", "common/font/battlestepcount.fnt");
        scene_->addChild(label_);
    }
    void TearDown() override {
        // Both are reached through getInstance(), so what this test left in them is dropped before
        // the next one starts.
        AudioManager::resetForTests();
        DataCenter::resetForTests();
        EngineTest::TearDown();
    }

public:
    // Steps one frame of an arbitrary length (still virtual time).
    static void stepBy(float dt) { engine::Director::getInstance()->step(dt); }

protected:
    engine::RecordingAudioEngine* recorder_ = nullptr;
    engine::Scene* scene_ = nullptr;
    engine::BitmapLabel* label_ = nullptr;
};

// The pause is how long one value stays on the label. The values list has one entry per update,
// repeats included, which makes it two longer than the number of steps.
struct CountUpCase {
    unsigned long from;
    unsigned long to;
    float duration;
    float pause;
    std::vector<std::string> values;
};

// Lists the values expected after each update: first + k * step, capped at the target, with the
// last entry replaced by the target. For 0 to 39 in steps of 1 and 22 updates the loop yields 1 to
// 22, and the replacement makes the end read 20, 21, 39. The count must be at least 1, since
// back() needs an element.
std::vector<std::string> steppedValues(unsigned long first, unsigned long step, int count,
                                       unsigned long to) {
    std::vector<std::string> values;
    for (int k = 1; k <= count; ++k) {
        // From 1000 in steps of 50 the tenth value is 1,500 and the eleventh would be 1,550, which
        // the cap holds at 1,500.
        values.push_back(Tools::numberFormat(std::min(first + k * step, to)));
    }
    values.back() = Tools::numberFormat(to);
    return values;
}

// Two seconds at 0.1 s a pause make 20 steps and 22 updates, and the step is the whole quotient,
// 12345 / 20 = 617. Twenty of those reach 12,340, so the last two updates both show the target.
const std::vector<CountUpCase>& countUpCases() {
    static const std::vector<CountUpCase> cases = {
        // 20 steps of 617, then 12,345 twice.
        {0, 12345, 2.0f, 0.1f, steppedValues(0, 617, 22, 12345)},
        // 39 / 20 = 1: the count reaches only 21 before the last update jumps to 39.
        {0, 39, 2.0f, 0.1f, steppedValues(0, 1, 22, 39)},
        // Fewer units than steps: one unit per update, 2/7 s apart.
        {0, 7, 2.0f, 2.0f / 7.0f, {"1", "2", "3", "4", "5", "6", "7", "7", "7"}},
        {1000, 1500, 1.0f, 0.1f, steppedValues(1000, 50, 12, 1500)},
    };
    return cases;
}

// Works for both label kinds the screens use.
template <typename Label>
void expectCountUps(Label* label) {
    for (const CountUpCase& c : countUpCases()) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        // A text no count can produce, so the first sample proves that the helper wrote the label
        // and not the case before it.
        label->setString("start");
        Tools::addFontNum(label, c.from, c.to, c.duration);
        // The first update shows in the first frame; sample each value half a pause later.
        std::vector<std::string> seen;
        // Sampling midway between updates, at 0.05 s, 0.15 s and so on for a 0.1 s pause, keeps
        // rounding from moving a sample across an update.
        ToolsActionTest::stepBy(c.pause / 2);
        seen.push_back(label->getString());
        for (std::size_t k = 1; k < c.values.size(); ++k) {
            ToolsActionTest::stepBy(c.pause);
            seen.push_back(label->getString());
        }
        EXPECT_EQ(seen, c.values);
        // With 22 updates the last sample is taken at 2.15 s and the action ends at 2.2 s, so it
        // still runs here and is finished after one more pause, at 2.25 s.
        EXPECT_EQ(label->getNumberOfRunningActions(), 1u) << "still counting before the end";
        ToolsActionTest::stepBy(c.pause);
        EXPECT_EQ(label->getNumberOfRunningActions(), 0u) << "done after (steps + 2) pauses";
        EXPECT_EQ(label->getString(), Tools::numberFormat(c.to));
    }
}

TEST_F(ToolsActionTest, AddFontNumShowsEachValueForOnePause) {
    // Tests the expected table before relying on it: index 20 is the 21st update, and index 21 is
    // the jump to the target.
    ASSERT_EQ(countUpCases()[1].values[20], "21");
    ASSERT_EQ(countUpCases()[1].values[21], "39");
    expectCountUps(label_);
    auto* widget = engine::ui::TextBMFont::create("", "common/font/battlestepcount.fnt");
    scene_->addChild(widget);
    expectCountUps(widget);
}

TEST_F(ToolsActionTest, AddFontNumWithNothingToCountShowsTheTargetAtOnce) {
    // Equal ends leave nothing to count, and a target below the start is not counted down to:
    // 12000 to 3 shows 3 straight away.
    const std::pair<unsigned long, unsigned long> cases[] = {{5, 5}, {12000, 3}, {0, 0}};
    for (const auto& [from, to] : cases) {
        label_->setString("start");
        Tools::addFontNum(label_, from, to, 2.0f);
        EXPECT_EQ(label_->getString(), Tools::numberFormat(to));
        EXPECT_EQ(label_->getNumberOfRunningActions(), 0u);
    }
    Tools::showFontNum(label_, 9876543);
    EXPECT_EQ(label_->getString(), "9,876,543");
    auto* widget = engine::ui::TextBMFont::create("", "common/font/battlestepcount.fnt");
    Tools::showFontNum(widget, 1000);
    EXPECT_EQ(widget->getString(), "1,000");
}

// Runs a builder's action on a fresh node and returns the node.
engine::Node* runOnNewNode(engine::Scene* scene, engine::Action* action, engine::Vec2 start,
                           float scale = 1.0f) {
    engine::Node* node = engine::Node::create();
    node->setPosition(start);
    node->setScale(scale);
    scene->addChild(node);
    node->runAction(action);
    return node;
}

TEST_F(ToolsActionTest, SlideInStartsTwoWidthsLeftOvershootsAndSettles) {
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    const engine::Vec2 target(320, 500);
    const std::pair<engine::FiniteTimeAction* (*)(engine::Vec2), float> builders[] = {
        {&Tools::leftInAction, 0.48f}, {&Tools::leftInAction2, 0.24f}};
    for (const auto& [build, duration] : builders) {
        // The builder plays the sound when it is called, not when its action runs. The log is
        // therefore emptied before each build and read before any step.
        recorder_->clear();
        engine::FiniteTimeAction* action = build(target);
        EXPECT_EQ(recorder_->effectsPlayed(), std::vector<std::string>{"music/FashWhoosh.mp3"});
        EXPECT_NEAR(action->getDuration(), duration, 1e-5);
        engine::Node* node = runOnNewNode(scene_, action, target - engine::Vec2(width, 0));
        stepBy(0.001f);
        // The node was put only one width left of the target, so being almost two widths left
        // after 1 ms shows that the action sets the starting place itself.
        EXPECT_LT(node->getPosition().x, target.x - 1.9f * width);
        float furthest = node->getPosition().x;
        // The overshoot is over by the time the action ends, so the furthest x is tracked over 60
        // small steps. The extra 0.01 s after the loop makes sure that rounding in their sum can't
        // leave the action unfinished.
        for (int i = 0; i < 60; ++i) {
            stepBy(duration / 60);
            furthest = std::max(furthest, node->getPosition().x);
        }
        EXPECT_GT(furthest, target.x + 1.0f) << "back-out easing overshoots";
        stepBy(0.01f);
        EXPECT_EQ(node->getPosition(), target);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ToolsActionTest, RightOutPullsBackThenLeavesOneAndAHalfWidths) {
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    engine::FiniteTimeAction* action = Tools::rightOutAction();
    EXPECT_EQ(recorder_->effectsPlayed(), std::vector<std::string>{"music/FashWhoosh.mp3"});
    EXPECT_NEAR(action->getDuration(), 0.48f, 1e-5);
    engine::Node* node = runOnNewNode(scene_, action, {100, 200});
    stepBy(0.1f);
    EXPECT_LT(node->getPosition().x, 100.0f) << "back-in easing pulls back first";
    // 0.1 + 0.39 = 0.49 s, just past the 0.48 s duration. The move is relative to where the node
    // stood: on a screen 640 wide it ends at 100 + 960 = 1060.
    stepBy(0.39f);
    EXPECT_NEAR(node->getPosition().x, 100.0f + 1.5f * width, 1e-3);
    EXPECT_EQ(node->getPosition().y, 200.0f);
}

TEST_F(ToolsActionTest, MenuJumpInGrowsToTargetThenWobblesThroughEightScales) {
    engine::FiniteTimeAction* action = Tools::menuJumpIn({320, 568});
    EXPECT_EQ(recorder_->effectsPlayed(), std::vector<std::string>{"music/MenuPopIn.mp3"});
    // 0.2 s of growth and eight wobble steps of 0.04 s make 0.2 + 0.32 = 0.52 s. Growth is even,
    // so at 0.1 s the scale is 0.5 and y is half of 568, which is 284.
    EXPECT_NEAR(action->getDuration(), 0.52f, 1e-5);
    engine::Node* node = runOnNewNode(scene_, action, {320, 0}, 0.0f);
    stepBy(0.1f);
    EXPECT_NEAR(node->getScaleX(), 0.5f, 1e-3);
    EXPECT_NEAR(node->getPosition().y, 284.0f, 0.1f);
    stepBy(0.1f);
    EXPECT_NEAR(node->getScaleX(), 1.0f, 1e-3);
    EXPECT_NEAR(node->getPosition().y, 568.0f, 0.1f);
    const std::pair<float, float> wobble[] = {{1.06f, 0.98f}, {1.09f, 0.97f}, {1.13f, 0.97f},
                                              {1.08f, 0.99f}, {1.03f, 1.02f}, {0.98f, 1.04f},
                                              {1.01f, 1.02f}, {1.0f, 1.0f}};
    for (const auto& [sx, sy] : wobble) {
        stepBy(0.04f);
        EXPECT_NEAR(node->getScaleX(), sx, 2e-3);
        EXPECT_NEAR(node->getScaleY(), sy, 2e-3);
    }
    // One more millisecond gets past any rounding in the summed steps, so the action has surely
    // ended.
    stepBy(0.001f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ToolsActionTest, MenuJumpOutShrinksIntoTargetWithQuinticEaseIn) {
    engine::FiniteTimeAction* action = Tools::menuJumpOut({50, 60});
    EXPECT_EQ(recorder_->effectsPlayed(), std::vector<std::string>{"music/MenuPopOut.mp3"});
    EXPECT_NEAR(action->getDuration(), 0.4f, 1e-5);
    // The node starts at scale 0.1, yet the check at half time expects 1 - 1/32, about 0.97, so
    // the action sets the scale to 1 before shrinking. The position does start from the node's
    // own: 370 - 320 / 32 = 360.
    engine::Node* node = runOnNewNode(scene_, action, {370, 700}, 0.1f);
    stepBy(0.2f);
    // Half the time gives (1/2)^5 of the way.
    EXPECT_NEAR(node->getScaleX(), 1.0f - 1.0f / 32.0f, 1e-3);
    EXPECT_NEAR(node->getPosition().x, 370.0f - 320.0f / 32.0f, 0.05f);
    stepBy(0.2f);
    EXPECT_NEAR(node->getScaleX(), 0.0f, 1e-4);
    EXPECT_NEAR(node->getPosition().x, 50.0f, 1e-3);
    EXPECT_NEAR(node->getPosition().y, 60.0f, 1e-3);
}

TEST_F(ToolsActionTest, ButtonWobbleRepeatsTheSameCycleWhateverTheArguments) {
    // The first pair equals the rests the cycle really has, 0.3 s before the wobble and 1.7 s
    // after it. The second pair would stretch the cycle if the arguments were used. With 0.7 s of
    // wobble a cycle lasts 2.7 s.
    const std::pair<float, float> args[] = {{0.3f, 1.7f}, {2.0f, 2.0f}};
    // Scale at the end of each step of one cycle, and the time that step ends.
    const struct {
        float at;
        float sx, sy;
    } marks[] = {{0.3f, 1.0f, 1.0f},  {0.4f, 0.8f, 1.1f},   {0.6f, 1.1f, 0.9f},
                 {0.7f, 0.9f, 1.05f}, {0.8f, 1.05f, 0.95f}, {0.9f, 0.95f, 1.05f},
                 {1.0f, 1.0f, 1.0f},  {2.7f, 1.0f, 1.0f}};
    for (const auto& [delay, pause] : args) {
        SCOPED_TRACE(testing::Message() << delay << ", " << pause);
        // On the second round this also covers the action that was built and run in the first.
        EXPECT_TRUE(recorder_->calls().empty()) << "the wobble is silent";
        engine::Node* node = runOnNewNode(scene_, Tools::createButtonAction(delay, pause), {});
        for (int cycle = 0; cycle < 2; ++cycle) {
            float now = 0.0f;
            for (const auto& mark : marks) {
                // The marks hold times from the start of the cycle, so each step is the gap to the
                // mark before: from 0.4 to 0.6 it is 0.2 s.
                stepBy(mark.at - now);
                now = mark.at;
                EXPECT_NEAR(node->getScaleX(), mark.sx, 2e-3) << "cycle " << cycle << " t " << now;
                EXPECT_NEAR(node->getScaleY(), mark.sy, 2e-3) << "cycle " << cycle << " t " << now;
            }
        }
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        // The action repeats for ever, so the node is taken out before the next round adds its
        // own.
        node->removeFromParent();
    }
}

// A wobble about another scale squashes by the same factors and settles on that scale.
TEST_F(ToolsActionTest, WobbleAboutAScaleMultipliesEveryStep) {
    // These are the button cycle's marks without its rests, each 0.3 s earlier: the squash that
    // ends at 0.4 s there ends at 0.1 s here. About the scale 1.5 by 0.5 it gives 1.5 * 0.8 = 1.2
    // and 0.5 * 1.1 = 0.55.
    const struct {
        float at;
        float sx, sy;
    } marks[] = {{0.1f, 0.8f, 1.1f},   {0.3f, 1.1f, 0.9f},   {0.4f, 0.9f, 1.05f},
                 {0.5f, 1.05f, 0.95f}, {0.6f, 0.95f, 1.05f}, {0.7f, 1.0f, 1.0f}};
    engine::Node* node = runOnNewNode(scene_, Tools::wobbleAction(1.5f, 0.5f), {});
    float now = 0.0f;
    for (const auto& mark : marks) {
        stepBy(mark.at - now);
        now = mark.at;
        EXPECT_NEAR(node->getScaleX(), 1.5f * mark.sx, 2e-3) << now;
        EXPECT_NEAR(node->getScaleY(), 0.5f * mark.sy, 2e-3) << now;
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "one wobble, then done";
}

TEST_F(ToolsActionTest, IsContainsBubbleComparesPointersNotLooks) {
    BBubble* a = BBubble::createBubble(BUBBLE_RED, false);
    // Same colour and same ice as the first bubble, but another object, so a search that compared
    // types would wrongly find it.
    BBubble* twin = BBubble::createBubble(BUBBLE_RED, false);
    BBubble* b = BBubble::createBubble(BUBBLE_BLUE, false);
    const std::vector<BBubble*> list = {b, a};
    EXPECT_TRUE(Tools::isContainsBubble(list, a));
    EXPECT_TRUE(Tools::isContainsBubble(list, b));
    EXPECT_FALSE(Tools::isContainsBubble(list, twin));
    EXPECT_FALSE(Tools::isContainsBubble({}, a));
    // A null pointer is simply not found here, as the list holds none.
    EXPECT_FALSE(Tools::isContainsBubble(list, nullptr));
}

}  // namespace
