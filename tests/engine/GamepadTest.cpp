/*
 * Checks how pad buttons and stick movements turn into key presses and releases. The table test
 * feeds input straight into the translator and collects the keys from its sink as short strings.
 * Another checks that button names read back as the same buttons. The last goes through the
 * engine's event dispatcher, where pad input is queued and reaches a keyboard listener in the next
 * step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineHarness.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/Gamepad.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

using engine::PadAxis;
using engine::PadButton;
using engine::PadKeys;

// One pad input: a button (pressed or not) or the stick (axis, value).
struct Input {
    // Chooses which fields count: axis and value when true, button and pressed when false. The
    // other pair holds filler that keysHeard does not read.
    bool isAxis;
    PadButton button;
    bool pressed;
    PadAxis axis;
    float value;
};
Input press(PadButton b) {
    return {false, b, true, PadAxis::LeftX, 0};
}
Input let(PadButton b) {
    return {false, b, false, PadAxis::LeftX, 0};
}
Input stick(PadAxis a, float v) {
    return {true, PadButton::A, false, a, v};
}

// Makes a new translator for the call, so held keys do not carry over from one case to the next. A
// press is written as "+" and the key's name, a release as "-".
std::vector<std::string> keysHeard(const std::vector<Input>& inputs) {
    PadKeys pad;
    std::vector<std::string> heard;
    const PadKeys::Sink sink = [&heard](engine::KeyCode key, bool pressed) {
        heard.push_back(std::string(pressed ? "+" : "-") + std::string(engine::keyName(key)));
    };
    for (const Input& in : inputs) {
        if (in.isAxis) {
            pad.axis(in.axis, in.value, sink);
        } else {
            pad.button(in.button, in.pressed, sink);
        }
    }
    return heard;
}

TEST(GamepadTest, ButtonsAndTheStickBecomePadKeys) {
    using V = std::vector<std::string>;
    struct Case {
        const char* what;
        std::vector<Input> inputs;
        V heard;
    };
    // The stick has two thresholds, which keeps a value near the edge from flickering. From rest
    // 0.45 does nothing and 0.6 presses; once pressed, 0.4 still holds and 0.3 releases. A
    // direction also stays down while one source holds it: letting go of the d-pad gives no
    // release while the stick is at 1, and the release comes when the stick returns to 0.
    const Case cases[] = {
        {"a button is its key, pressed once",
         {press(PadButton::A), press(PadButton::A), let(PadButton::A)},
         {"+pad a", "-pad a"}},
        {"the shoulders and start",
         {press(PadButton::RightShoulder), press(PadButton::Start)},
         {"+pad rightshoulder", "+pad start"}},
        {"the d-pad holds a direction",
         {press(PadButton::DpLeft), let(PadButton::DpLeft)},
         {"+pad left", "-pad left"}},
        {"jitter about the middle moves nothing",
         {stick(PadAxis::LeftX, 0.2f), stick(PadAxis::LeftX, -0.24f), stick(PadAxis::LeftY, 0.1f),
          stick(PadAxis::LeftX, 0.0f)},
         {}},
        {"past the push the stick holds, back inside the let-go it releases",
         {stick(PadAxis::LeftX, 0.6f), stick(PadAxis::LeftX, 0.4f), stick(PadAxis::LeftX, 0.3f)},
         {"+pad right", "-pad right"}},
        {"between let-go and push a stick at rest stays at rest",
         {stick(PadAxis::LeftY, -0.45f), stick(PadAxis::LeftY, 0.45f)},
         {}},
        {"up is negative y, and a flick across the middle turns the direction",
         {stick(PadAxis::LeftY, -1), stick(PadAxis::LeftY, 1)},
         {"+pad up", "-pad up", "+pad down"}},
        {"the d-pad and the stick together are one press",
         {press(PadButton::DpRight), stick(PadAxis::LeftX, 1), let(PadButton::DpRight),
          stick(PadAxis::LeftX, 0)},
         {"+pad right", "-pad right"}},
        {"out of range is the edge, not a fault", {stick(PadAxis::LeftX, -7)}, {"+pad left"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keysHeard(c.inputs), c.heard) << c.what;
    }
}

TEST(GamepadTest, NamesReadBackAndUnknownOnesAreRefused) {
    // Walks the enum by number, so the buttons must run from 0 to kPadButtonCount - 1 without a
    // gap.
    for (int i = 0; i < engine::kPadButtonCount; ++i) {
        const auto button = static_cast<PadButton>(i);
        EXPECT_EQ(engine::padButtonFromName(engine::padButtonName(button)), button);
    }
    // Names are matched without regard to case, for buttons and axes alike.
    EXPECT_EQ(engine::padButtonFromName("LeftShoulder"), PadButton::LeftShoulder);
    EXPECT_EQ(engine::padAxisFromName("LEFTY"), PadAxis::LeftY);
    EXPECT_FALSE(engine::padButtonFromName("guide"));
    EXPECT_FALSE(engine::padButtonFromName(""));
    EXPECT_FALSE(engine::padAxisFromName("rightx"));
}

class GamepadDispatchTest : public EngineTest {
protected:
    // Asks the director at the time of the call, so the tests keep no pointer from before the
    // fixture's set-up.
    static engine::EventDispatcher* events() {
        return engine::Director::getInstance()->getEventDispatcher();
    }
};

// Queued pad input reaches keyboard listeners as keys in the next step, like the keyboard's.
TEST_F(GamepadDispatchTest, QueuedPadInputIsHeardAsKeys) {
    runScene(engine::Scene::create());
    std::vector<std::string> heard;
    auto* listener = engine::EventListenerKeyboard::create();
    listener->onKeyPressed = [&heard](engine::KeyCode key, engine::Event*) {
        heard.push_back(std::string(engine::keyName(key)));
        return true;
    };
    // A fixed priority ties the listener to no node, so the empty scene is enough.
    events()->addEventListenerWithFixedPriority(listener, 5);
    events()->queuePadButton(PadButton::B, true);
    events()->queuePadAxis(PadAxis::LeftY, 0.9f);
    EXPECT_TRUE(heard.empty());
    step();
    // The keys come in the order they were queued. The axis value 0.9 is past the push, and
    // positive y means down.
    EXPECT_EQ(heard, (std::vector<std::string>{"pad b", "pad down"}));
    // The stick's own value can still be read beside the key made from it.
    EXPECT_FLOAT_EQ(events()->getPadAxis(PadAxis::LeftY), 0.9f);
    // A lost window lets go of the keyboard's keys; the pads' are the back end's to release.
    events()->queueReleaseOfHeldKeys();
    // Both pad keys are still held here, yet no release is queued for them.
    EXPECT_EQ(events()->getQueuedInputCount(), 0u);
}

}  // namespace
