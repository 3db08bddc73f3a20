/*
 * Checks what a panel sends to the renderer: its background, its clip rectangle and its children,
 * in that order. The fixture runs a scene with a 300 x 200 panel at (100, 100) holding a 10 x 10
 * image, and draw returns the recorded calls for a whole frame. Cases change the panel first and
 * then compare the calls by position, so an extra or missing call fails the count before anything
 * is indexed.
 */
#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "engine/EngineHarness.h"
#include "engine/resource/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Panel.h"

using engine::ui::Panel;
using Kind = RecordingRenderer::Call::Kind;

namespace {

class PanelTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The texture has to be registered under this name before the image view asks for it.
        registerTestTexture("dot.png", 10, 10);
        scene = engine::Scene::create();
        outer = Panel::create();
        outer->setContentSize({300, 200});
        outer->setPosition(100, 100);
        inner = engine::ui::ImageView::create("dot.png");
        inner->setPosition(20, 20);
        outer->addChild(inner);
        scene->addChild(outer);
        runScene(scene);
    }
    void TearDown() override {
        engine::TextureCache::getInstance().removeAll();
        EngineTest::TearDown();
    }
    // A new renderer for each draw keeps the calls of an earlier frame out of the result.
    std::vector<RecordingRenderer::Call> draw() {
        RecordingRenderer renderer;
        engine::Director::getInstance()->drawScene(renderer);
        return renderer.calls;
    }

    engine::Scene* scene = nullptr;
    Panel* outer = nullptr;
    engine::ui::ImageView* inner = nullptr;
};

TEST_F(PanelTest, DefaultsToLowerLeftAnchorAndNoBackground) {
    EXPECT_EQ(outer->getAnchorPoint(), engine::Vec2());
    // The one call is the child image; a panel without a background adds nothing of its own.
    auto calls = draw();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, Kind::Textured);
}

TEST_F(PanelTest, SolidBackgroundDrawsBelowChildrenWithItsOpacity) {
    outer->setBackGroundColorType(Panel::BackGroundColorType::SOLID);
    outer->setBackGroundColor({10, 20, 30});
    outer->setBackGroundColorOpacity(128);
    outer->setOpacity(128);
    auto calls = draw();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, Kind::Colored);
    // The background's opacity is multiplied by the panel's: 128 * 128 / 255 is about 64.
    EXPECT_EQ(calls[0].color, (engine::Color4B{10, 20, 30, 64}));
    EXPECT_EQ(calls[0].corners[0], engine::Vec2(100, 100));
    EXPECT_EQ(calls[0].corners[2], engine::Vec2(400, 300));
    EXPECT_EQ(calls[1].kind, Kind::Textured);
}

TEST_F(PanelTest, ClippingWrapsItsSubtreeInItsWorldRect) {
    auto* nested = Panel::create();
    nested->setContentSize({50, 50});
    nested->setPosition(10, 10);
    nested->setClippingEnabled(true);
    inner->addChild(nested);
    outer->setClippingEnabled(true);
    outer->setScale(2);
    // Pushes and pops must nest, with the inner panel's pair inside the outer one's. The nested
    // origin is 15 + 10 = 25 in the outer panel, doubled by its scale to 50, and its side is 2 *
    // 50 = 100.
    auto calls = draw();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].kind, Kind::PushClip);
    EXPECT_EQ(calls[0].clip, engine::Rect(100, 100, 600, 400));
    EXPECT_EQ(calls[1].kind, Kind::Textured);
    EXPECT_EQ(calls[2].kind, Kind::PushClip);
    // inner: centre at (20, 20) of the outer panel, 10 x 10, so its origin is (15, 15).
    EXPECT_EQ(calls[2].clip, engine::Rect(100 + 2 * 25, 100 + 2 * 25, 100, 100));
    EXPECT_EQ(calls[3].kind, Kind::PopClip);
    EXPECT_EQ(calls[4].kind, Kind::PopClip);

    // A hidden panel must not leave a clip behind either, so not even a push is recorded.
    outer->setVisible(false);
    EXPECT_TRUE(draw().empty());
}

TEST_F(PanelTest, BackgroundImageStretchesOverThePanel) {
    outer->setBackGroundImage("dot.png");
    auto calls = draw();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].texture, "dot.png");
    // The child uses the same picture, so the corners are what identify this call as the
    // background, stretched from 10 x 10 to 300 x 200.
    EXPECT_EQ(calls[0].corners[0], engine::Vec2(100, 100));
    EXPECT_EQ(calls[0].corners[2], engine::Vec2(400, 300));
}

}  // namespace
