/*
 * Shows frames from a sprite sheet through image widgets and checks the quad each one hands to the
 * renderer. The fixture registers three frames of one texture: plain, stored turned, and trimmed
 * from a larger picture. drawOne() puts a widget alone at the origin and draws the scene into a
 * recording renderer, so corner coordinates can be compared directly. Other tests cover the
 * widget's own size and a frame name that does not exist.
 */
#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "engine/EngineHarness.h"
#include "engine/resource/SpriteFrame.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/resource/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ImageView.h"

using engine::Rect;
using engine::Vec2;
using engine::ui::ImageView;
using engine::ui::TextureResType;

namespace {

// Sprite frames on one 256 x 256 sheet texture.
class WidgetImageTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The frames below point at this texture, so it has to be registered first.
        sheet = registerTestTexture("sheet.png", 256, 256);
        auto& frames = engine::SpriteFrameCache::getInstance();
        frames.addSpriteFrame(engine::SpriteFrame::create(sheet, Rect(10, 20, 40, 30)),
                              "plain.png");
        // Stored on its side: 30 wide and 40 high in the texture, 40 x 30 upright.
        frames.addSpriteFrame(engine::SpriteFrame::create(sheet, Rect(100, 0, 30, 40), true),
                              "turned.png");
        // 40 x 30 of pixels inside an untrimmed 60 x 50, pushed 5 right of centre.
        frames.addSpriteFrame(engine::SpriteFrame::create(sheet, Rect(10, 20, 40, 30), false,
                                                          Vec2(5, 0), engine::Size(60, 50)),
                              "trimmed.png");
        scene = engine::Scene::create();
        runScene(scene);
    }
    void TearDown() override {
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::TextureCache::getInstance().removeAll();
        EngineTest::TearDown();
    }
    // A zero anchor and position make the corners start from the widget's own lower left. The
    // scene is emptied first so that one quad is expected; a widget drawn earlier needs a
    // reference of its own to outlive that.
    RecordingRenderer::Call drawOne(ImageView* image) {
        image->setAnchorPoint(Vec2());
        image->setPosition(0, 0);
        scene->removeAllChildren();
        scene->addChild(image);
        RecordingRenderer renderer;
        engine::Director::getInstance()->drawScene(renderer);
        auto quads = renderer.textured();
        EXPECT_EQ(quads.size(), 1u);
        // A failed EXPECT does not stop the test, so an empty call is returned instead of reading
        // past an empty list.
        return quads.empty() ? RecordingRenderer::Call{} : quads[0];
    }

    engine::Texture* sheet = nullptr;
    engine::Scene* scene = nullptr;
};

TEST_F(WidgetImageTest, FramesDrawTheirPixelsAtTheirPlace) {
    struct Case {
        const char* frame;
        engine::Size size;
        Rect source;
        std::array<Vec2, 4> corners;  // as handed to the renderer
    };
    // For the trimmed frame the left edge is (60 - 40) / 2 + 5 = 15 and the lower edge (50 - 30) /
    // 2 = 10. Its size is still the untrimmed 60 x 50. The turned frame keeps its 30 x 40 source
    // rectangle; only the corners are rotated.
    const Case cases[] = {
        {"plain.png", {40, 30}, {10, 20, 40, 30}, {{{0, 0}, {40, 0}, {40, 30}, {0, 30}}}},
        // The texture's top left is the picture's lower left.
        {"turned.png", {40, 30}, {100, 0, 30, 40}, {{{40, 0}, {40, 30}, {0, 30}, {0, 0}}}},
        {"trimmed.png", {60, 50}, {10, 20, 40, 30}, {{{15, 10}, {55, 10}, {55, 40}, {15, 40}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        ImageView* image = ImageView::create(c.frame, TextureResType::PLIST);
        EXPECT_EQ(image->getContentSize(), c.size);
        auto quad = drawOne(image);
        EXPECT_EQ(quad.texture, "sheet.png");
        EXPECT_EQ(quad.source, c.source);
        EXPECT_EQ(quad.corners, c.corners);
    }
}

TEST_F(WidgetImageTest, KeptSizeStretchesAndAdaptingSizeFollowsThePicture) {
    ImageView* image = ImageView::create();
    EXPECT_EQ(image->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // Must come before the picture is loaded, otherwise the widget would take the picture's 40 x
    // 30 instead of keeping 80 x 90.
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize({80, 90});
    image->loadTexture("plain.png", TextureResType::PLIST);
    EXPECT_EQ(image->getContentSize(), engine::Size(80, 90));
    image->retain();
    auto quad = drawOne(image);
    // Corner 2 is the one opposite the origin, so it shows the 40 x 30 picture stretched over the
    // kept size.
    EXPECT_EQ(quad.corners[2], Vec2(80, 90));

    // Switching back takes the size from the picture already loaded, without loading it again.
    image->ignoreContentAdaptWithSize(true);
    EXPECT_EQ(image->getContentSize(), engine::Size(40, 30));
    image->loadTexture("sheet.png", TextureResType::LOCAL);
    EXPECT_EQ(image->getContentSize(), engine::Size(256, 256));
    image->release();
}

TEST_F(WidgetImageTest, MissingFrameDrawsNothing) {
    ImageView* image = ImageView::create("nothing.png", TextureResType::PLIST);
    EXPECT_FALSE(image->hasTexture());
    scene->addChild(image);
    RecordingRenderer renderer;
    engine::Director::getInstance()->drawScene(renderer);
    // Looks at all recorded calls, not just textured quads, so a placeholder of another kind would
    // fail too.
    EXPECT_TRUE(renderer.calls.empty());
}

}  // namespace
