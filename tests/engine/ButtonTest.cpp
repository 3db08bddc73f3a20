/*
 * Checks how a button chooses its picture and tint from its enabled, bright and held states, and
 * which touches it answers. The fixture registers three pictures of equal size and runs an empty
 * scene, into which addButton puts one centred button. Touches are followed by a step so that they
 * are handled, and then the tests read the button's look or the quad returned by drawn(). That
 * helper expects exactly one textured quad, so the scene may hold just one button at a time.
 */
#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "engine/EngineHarness.h"
#include "engine/resource/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"

using engine::ui::Button;
using Look = Button::Look;

namespace {

class ButtonTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The three pictures differ in name alone, so a change of look shows in the texture name
        // and not in the size.
        registerTestTexture("btn_normal.png", 120, 60);
        registerTestTexture("btn_pressed.png", 120, 60);
        registerTestTexture("btn_disabled.png", 120, 60);
        scene = engine::Scene::create();
        runScene(scene);
    }
    void TearDown() override {
        engine::TextureCache::getInstance().removeAll();
        EngineTest::TearDown();
    }

    // The picture and tint the scene's only button draws with right now.
    RecordingRenderer::Call drawn() {
        // A new renderer for each call, so quads from an earlier draw are not counted.
        RecordingRenderer renderer;
        engine::Director::getInstance()->drawScene(renderer);
        auto quads = renderer.textured();
        EXPECT_EQ(quads.size(), 1u);
        // EXPECT_EQ does not leave the function, and front() on an empty vector is undefined, so
        // an empty call is returned when nothing was drawn.
        return quads.empty() ? RecordingRenderer::Call{} : quads.front();
    }

    // An empty name means the button has no picture for that state and falls back to tinting the
    // normal one.
    Button* addButton(const std::string& pressed, const std::string& disabled) {
        Button* button = Button::create("btn_normal.png", pressed, disabled);
        button->setPosition(320, 568);
        scene->addChild(button);
        step();
        return button;
    }

    engine::Scene* scene = nullptr;
};

TEST_F(ButtonTest, SizeFollowsTheNormalPictureAndTouchIsOnByDefault) {
    Button* button = addButton("", "");
    EXPECT_EQ(button->getContentSize(), engine::Size(120, 60));
    EXPECT_EQ(button->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_TRUE(button->isTouchEnabled());
    int ended = 0;
    button->addTouchEventListener([&](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        // Adds 1 for ENDED and 0 for the other events that a tap also sends.
        ended += type == engine::ui::Widget::TouchEventType::ENDED;
    });
    // The box spans 260 to 380 across and 538 to 598 up, so this point is 5 inside the right edge
    // and the next is 5 beyond it.
    tap({375, 590});  // inside the 120 x 60 box centred on (320, 568)
    tap({385, 568});  // just outside on the right
    EXPECT_EQ(ended, 1);
}

struct LookCase {
    const char* name;
    bool withPictures;
    bool enabled;
    bool bright;
    bool held;
    Look look;
    const char* texture;
    std::uint8_t tint;  // red channel of the drawn colour
};

// With its own picture a look is drawn untinted at 255. Without one the normal picture is
// darkened, to 200 when pressed and 128 when dimmed or disabled.
TEST_F(ButtonTest, LooksComeFromStateWithPicturesOrTints) {
    const LookCase cases[] = {
        {"normal", true, true, true, false, Look::NORMAL, "btn_normal.png", 255},
        {"held", true, true, true, true, Look::PRESSED, "btn_pressed.png", 255},
        {"held without picture", false, true, true, true, Look::PRESSED, "btn_normal.png", 200},
        {"dimmed", true, true, false, false, Look::DIMMED, "btn_disabled.png", 255},
        {"dimmed without picture", false, true, false, false, Look::DIMMED, "btn_normal.png", 128},
        {"dimmed wins over held", false, true, false, true, Look::DIMMED, "btn_normal.png", 128},
        {"disabled", true, false, true, false, Look::DISABLED, "btn_disabled.png", 255},
        {"disabled without picture", false, false, true, false, Look::DISABLED, "btn_normal.png",
         128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous row's button, which would otherwise add a second quad to drawn().
        scene->removeAllChildren();
        Button* button =
            c.withPictures ? addButton("btn_pressed.png", "btn_disabled.png") : addButton("", "");
        // Set before the touch begins, so the row that is both dimmed and held presses a button
        // that is already dimmed.
        button->setBright(c.bright);
        if (c.held) {
            touchBegan({320, 568});
            step();
        }
        button->setEnabled(c.enabled);
        EXPECT_EQ(button->getLook(), c.look);
        auto quad = drawn();
        EXPECT_EQ(quad.texture, c.texture);
        EXPECT_EQ(quad.color.r, c.tint);
        if (c.held) {
            // Lifts the finger so that the next row's button, at the same place, starts without a
            // touch in progress.
            touchEnded({320, 568});
            step();
        }
    }
}

TEST_F(ButtonTest, PressedLookFollowsTheTouchInAndOut) {
    Button* button = addButton("btn_pressed.png", "");
    touchBegan({320, 568});
    step();
    EXPECT_EQ(drawn().texture, "btn_pressed.png");
    // Far outside the box with the finger still down: the look returns to normal without a
    // release, and moving back inside presses it again.
    touchMoved({100, 100});
    step();
    EXPECT_EQ(drawn().texture, "btn_normal.png");
    touchMoved({330, 570});
    step();
    EXPECT_EQ(drawn().texture, "btn_pressed.png");
    touchEnded({330, 570});
    step();
    EXPECT_EQ(button->getLook(), Look::NORMAL);
}

TEST_F(ButtonTest, DimmedButtonStillAnswersButDisabledOneDoesNot) {
    Button* button = addButton("", "");
    int ended = 0;
    button->addTouchEventListener([&](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        ended += type == engine::ui::Widget::TouchEventType::ENDED;
    });
    button->setBright(false);
    tap({320, 568});
    EXPECT_EQ(ended, 1);
    button->setEnabled(false);
    tap({320, 568});
    // Still 1: the tap on the disabled button added nothing to the count.
    EXPECT_EQ(ended, 1);
}

TEST_F(ButtonTest, SetSizeStretchesThePicture) {
    Button* button = Button::create();
    // Comes before loadTextures, so that loading a 120 x 60 picture does not replace the size set
    // by hand.
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize({240, 30});
    button->loadTextures("btn_normal.png", "", "");
    button->setPosition(320, 568);
    scene->addChild(button);
    step();
    EXPECT_EQ(button->getContentSize(), engine::Size(240, 30));
    auto quad = drawn();
    // The source is the whole picture, so it is stretched and not cropped. Around (320, 568) half
    // of 240 x 30 is 120 and 15, which puts opposite corners at (200, 553) and (440, 583).
    EXPECT_EQ(quad.source, engine::Rect(0, 0, 120, 60));
    EXPECT_EQ(quad.corners[0], engine::Vec2(200, 553));
    EXPECT_EQ(quad.corners[2], engine::Vec2(440, 583));
}

}  // namespace
