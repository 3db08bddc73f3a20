/*
 * Draws a scene of two plain blocks into an SDL surface or a PNG and probes single pixels and the
 * picture's size. Design points count y upwards and picture rows count downwards, so each probe
 * flips y before it reads. The blocks come from runBlocks, which needs the wanted view set
 * beforehand when a test uses its own.
 */
#include "engine/backend/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/EngineHarness.h"
#include "engine/resource/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/View.h"

namespace {

// Reads four bytes in the order R, G, B, A, so the surface must be RGBA32 and the place inside it.
// Rows are found by pitch, which counts bytes and may be more than width * 4.
engine::Color4B pixelOf(SDL_Surface* surface, int x, int y) {
    const auto* p = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The side of 4 is what the scales in runBlocks count on: 4 * 25 by 4 * 50 gives 100 x 200, and 4
// * 10 gives 40 x 40.
engine::Texture* solidTexture(engine::Color4B c) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    return engine::Texture::createFromSurface(s, "solid");
}

class ScreenshotTest : public EngineTest {
protected:
    // A green 100 x 200 point block centred at (150, 900), and a red overlay block of 40 x 40
    // points centred at (500, 100) in the director's notification slot.
    void runBlocks() {
        auto* scene = engine::Scene::create();
        auto* block = engine::Sprite::createWithTexture(solidTexture({0, 255, 0, 255}));
        block->setScale(25.0f, 50.0f);
        block->setPosition(150, 900);
        scene->addChild(block);
        auto* overlay = engine::Sprite::createWithTexture(solidTexture({255, 0, 0, 255}));
        overlay->setScale(10.0f);
        overlay->setPosition(500, 100);
        engine::Director::getInstance()->setNotificationNode(overlay);
        runScene(scene);
    }
    // The overlay sits in the director and not in the scene, so it is taken out here, before the
    // base class tears down.
    void TearDown() override {
        engine::Director::getInstance()->setNotificationNode(nullptr);
        EngineTest::TearDown();
    }
};

TEST_F(ScreenshotTest, DrawsSceneAndOverlayAtDesignSize) {
    runBlocks();
    SDL_Surface* shot = engine::renderRunningScene();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 640);
    EXPECT_EQ(shot->h, 1136);
    struct Probe {
        int x, y;  // design points
        engine::Color4B expected;
    };
    // The green block covers x 100 to 200 and y 800 to 1000, and the probes lie 5 points inside or
    // outside its edges. The red one covers 480 to 520, so x 470 is already background.
    const Probe probes[] = {
        {150, 900, {0, 255, 0, 255}}, {105, 805, {0, 255, 0, 255}}, {195, 995, {0, 255, 0, 255}},
        {95, 900, {0, 0, 0, 255}},    {150, 1005, {0, 0, 0, 255}},  {150, 795, {0, 0, 0, 255}},
        {500, 100, {255, 0, 0, 255}}, {470, 100, {0, 0, 0, 255}},   {320, 568, {0, 0, 0, 255}},
    };
    for (const Probe& p : probes) {
        // Point y 900 is row 1135 - 900 = 235.
        engine::Color4B got = pixelOf(shot, p.x, 1135 - p.y);
        EXPECT_EQ(got, p.expected) << "design point " << p.x << "," << p.y << " is " << int(got.r)
                                   << "," << int(got.g) << "," << int(got.b);
    }
    SDL_FreeSurface(shot);
}

TEST_F(ScreenshotTest, SizeFollowsTheVisibleAspect) {
    // A window twice as wide as the design shows 1280 points across.
    auto* wide = engine::View::create();
    wide->setFrameSize(1280, 1136);
    wide->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::FIXED_HEIGHT);
    engine::Director::getInstance()->setView(wide);
    runBlocks();
    struct Case {
        int width, height, wantWidth, wantHeight;
    };
    // A size of 0 follows from the other one: 568 * 1280 / 1136 = 640 wide, 320 * 1136 / 1280 =
    // 284 high. With both given, 50 x 70 is kept although it has another aspect.
    const Case cases[] = {
        {0, 0, 1280, 1136}, {0, 568, 640, 568}, {320, 0, 320, 284}, {50, 70, 50, 70}};
    for (const Case& c : cases) {
        SDL_Surface* shot = engine::renderRunningScene(c.width, c.height);
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->w, c.wantWidth);
        EXPECT_EQ(shot->h, c.wantHeight);
        SDL_FreeSurface(shot);
    }
    // At half size the green block lands at half the coordinates.
    SDL_Surface* half = engine::renderRunningScene(0, 568);
    // The centre (150, 900) lands at (75, 450). The block's top edge lands at 500, so 520 is above
    // it.
    EXPECT_EQ(pixelOf(half, 75, 567 - 450), (engine::Color4B{0, 255, 0, 255}));
    EXPECT_EQ(pixelOf(half, 75, 567 - 520), (engine::Color4B{0, 0, 0, 255}));
    SDL_FreeSurface(half);
}

TEST_F(ScreenshotTest, SavesAReadablePngAndRefusesWithoutAScene) {
    const auto dir = std::filesystem::path(BUBBLE_BINARY_DIR) / "test-tmp" / "screenshot";
    std::filesystem::create_directories(dir);
    const std::string png = (dir / "blocks.png").string();
    // A picture left by an earlier run would make the check below that no file exists fail.
    std::filesystem::remove(png);

    EXPECT_EQ(engine::renderRunningScene(), nullptr);  // nothing is running yet
    EXPECT_FALSE(engine::saveRunningScene(png));
    EXPECT_FALSE(std::filesystem::exists(png));

    runBlocks();
    ASSERT_TRUE(engine::saveRunningScene(png));
    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr);
    // The loader picks the format by the file, and pixelOf needs RGBA32.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    EXPECT_EQ(rgba->w, 640);
    EXPECT_EQ(rgba->h, 1136);
    EXPECT_EQ(pixelOf(rgba, 150, 1135 - 900), (engine::Color4B{0, 255, 0, 255}));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    EXPECT_FALSE(engine::saveRunningScene((dir / "no-such-folder" / "x.png").string()));
}

}  // namespace
