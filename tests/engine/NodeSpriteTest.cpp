/*
 * Checks how a sprite turns a texture frame into one quad: its size, place, corners, colour and
 * source rectangle. The fixture makes a 64 x 32 texture in memory; most cases cut a frame from it
 * and have drawOne visit the sprite with an identity transform, so the recorded corners show the
 * sprite's own placement. Corner 0 is the source's bottom left, 2 its top right and 3 its top
 * left, with y pointing up on screen.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/LogCapture.h"
#include "engine/TempFolder.h"
#include "engine/EngineHarness.h"
#include "engine/RecordingRenderer.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/resource/Texture.h"
#include "engine/resource/TextureCache.h"
#include "engine/scene/Sprite.h"

using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::SpriteFrame;
using engine::Vec2;

namespace {

class NodeSpriteTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
        texture = engine::Texture::createFromSurface(surface, "sheet");
        ASSERT_NE(texture, nullptr);
        // The fixture's own reference, given back in TearDown, keeps the texture alive whatever
        // the sprites and caches let go.
        texture->retain();
    }
    void TearDown() override {
        // The caches are emptied before the engine is torn down, so a frame cached by one case,
        // such as known.png, cannot reach the next.
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::TextureCache::getInstance().removeAll();
        texture->release();
        EngineTest::TearDown();
    }
    // Draws `sprite` alone and returns its one quad.
    harness::RecordingRenderer::Quad drawOne(Sprite* sprite) {
        harness::RecordingRenderer renderer;
        sprite->visit(renderer, engine::AffineTransform::identity(), 255);
        // A fatal assertion needs a function returning void, so a wrong count is recorded here and
        // an empty quad keeps the caller from indexing an empty list.
        EXPECT_EQ(renderer.quads.size(), 1u);
        return renderer.quads.empty() ? harness::RecordingRenderer::Quad{} : renderer.quads[0];
    }
    engine::Texture* texture = nullptr;
};

TEST_F(NodeSpriteTest, DrawsItsFrameCentredOnItsPositionWithTintAndOpacity) {
    Sprite* sprite =
        Sprite::createWithSpriteFrame(SpriteFrame::create(texture, Rect(4, 2, 20, 10)));
    // With the anchor in the middle the quad starts at 100 - 20 / 2 = 90 and 100 - 10 / 2 = 95,
    // and its top is at 95 + 10 = 105.
    sprite->setPosition(100, 100);
    sprite->setColor({255, 0, 0});
    sprite->setOpacity(128);
    EXPECT_EQ(sprite->getContentSize(), Size(20, 10));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    auto quad = drawOne(sprite);
    EXPECT_EQ(quad.textureId, texture->getUniqueId());
    EXPECT_EQ(quad.source, Rect(4, 2, 20, 10));
    EXPECT_EQ(quad.bounds(), Rect(90, 95, 20, 10));
    EXPECT_EQ(quad.corners[3], Vec2(90, 105)) << "the source's top left at the upper left";
    EXPECT_EQ(quad.color, (engine::Color4B{255, 0, 0, 128}));
}

TEST_F(NodeSpriteTest, TrimmedFrameSitsAtItsOffsetInsideTheOriginalSize) {
    Sprite* sprite = Sprite::createWithSpriteFrame(
        SpriteFrame::create(texture, Rect(0, 0, 10, 10), false, Vec2(3, -2), Size(20, 20)));
    // The untrimmed size counts, so the middle anchor puts the lower left at (-10, -10) and the
    // trimmed part at -10 + 8 = -2 and -10 + 3 = -7.
    EXPECT_EQ(sprite->getContentSize(), Size(20, 20));
    // Centred at the origin: the trimmed part is 5 + 3 from the left, 5 - 2 from the bottom.
    EXPECT_EQ(drawOne(sprite).bounds(), Rect(-2, -7, 10, 10));
}

TEST_F(NodeSpriteTest, RotatedFrameIsTurnedBackUpright) {
    // Stored turned a quarter clockwise: 10 wide and 20 high in the sheet, 20 x 10 on screen.
    Sprite* sprite =
        Sprite::createWithSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, 10, 20), true));
    sprite->setAnchorPoint(Vec2(0, 0));
    EXPECT_EQ(sprite->getContentSize(), Size(20, 10));
    auto quad = drawOne(sprite);
    EXPECT_EQ(quad.bounds(), Rect(0, 0, 20, 10));
    // The sheet's top edge, from corner 3 to corner 2, runs up the picture's left side, which the
    // bounds alone would not show.
    EXPECT_EQ(quad.corners[3], Vec2(0, 0)) << "the sheet's top left is the picture's lower left";
    EXPECT_EQ(quad.corners[2], Vec2(0, 10));
    EXPECT_EQ(quad.corners[0], Vec2(20, 0));
}

TEST_F(NodeSpriteTest, FlippingMirrorsTheQuad) {
    Sprite* sprite =
        Sprite::createWithSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, 20, 10)));
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setFlippedX(true);
    auto quad = drawOne(sprite);
    // The bounds are the same flipped or not, so this corner is what proves the mirroring.
    EXPECT_EQ(quad.corners[0], Vec2(20, 0)) << "the source's bottom left now on the right";
    EXPECT_EQ(quad.bounds(), Rect(0, 0, 20, 10));
}

TEST_F(NodeSpriteTest, UnknownFrameNameDrawsNothingAndKeepsTheSize) {
    harness::LogCapture logs;
    auto* frame = SpriteFrame::create(texture, Rect(0, 0, 20, 10));
    engine::SpriteFrameCache::getInstance().addSpriteFrame(frame, "known.png");
    Sprite* sprite = Sprite::createWithSpriteFrameName("known.png");
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));
    // Asking twice for the same missing name must log it once. The sprite loses its frame but
    // keeps the 20 x 10 of the last one.
    sprite->setSpriteFrame("unknown.png");
    sprite->setSpriteFrame("unknown.png");
    sprite->setSpriteFrame("");
    EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
    EXPECT_FALSE(sprite->isFrameDisplayed(frame));
    EXPECT_EQ(sprite->getContentSize(), Size(20, 10));
    EXPECT_EQ(logs.count("unknown.png"), 1u);
    harness::RecordingRenderer renderer;
    sprite->visit(renderer, engine::AffineTransform::identity(), 255);
    EXPECT_TRUE(renderer.quads.empty());
}

TEST_F(NodeSpriteTest, ImageFileGivesTheWholeTexture) {
    harness::TempFolder folder;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 12, 7, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(IMG_SavePNG(surface, folder.file("image.png").c_str()), 0);
    SDL_FreeSurface(surface);
    Sprite* sprite = Sprite::create(folder.file("image.png"));
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(12, 7));
    EXPECT_EQ(drawOne(sprite).source, Rect(0, 0, 12, 7));

    // A file that is not there still gives a sprite object, with no texture and zero size.
    Sprite* missing = Sprite::create(folder.file("missing.png"));
    EXPECT_EQ(missing->getTexture(), nullptr);
    EXPECT_EQ(missing->getContentSize(), Size(0, 0));
}

}  // namespace
