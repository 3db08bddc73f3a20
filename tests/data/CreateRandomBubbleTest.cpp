/*
 * Checks that a level definition turns its draws into shooter bubbles: the appointed one first,
 * then one drawn from the matrix colours.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "data/LevelConfig.h"
#include "engine/EngineHarness.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/resource/Texture.h"
#include "play/BBubble.h"

namespace {

class CreateRandomBubbleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const Bubble_IMG& row : BUBBLE_IMG_TABLE) {
            // Types with an empty image name have no frame to register. The others get a 58x58
            // frame under their image name, so a bubble can find its picture.
            if (*row.image == '\0') {
                continue;
            }
            SDL_Surface* surface =
                SDL_CreateRGBSurfaceWithFormat(0, 58, 58, 32, SDL_PIXELFORMAT_RGBA32);
            engine::Texture* texture = engine::Texture::createFromSurface(surface, row.image);
            engine::SpriteFrameCache::getInstance().addSpriteFrame(
                engine::SpriteFrame::create(texture, engine::Rect(0, 0, 58, 58)), row.image);
        }
    }
};

TEST_F(CreateRandomBubbleTest, MakesShooterBubblesOfTheDrawnTypes) {
    LevelConfig config;
    config.setMaxUseBubble(40);
    config.setBubbleMarix({{5, 5, 5}});
    config.setAppointBubbles({BUBBLE_RED});
    BBubble* appointed = config.createRandomBubble();
    ASSERT_NE(appointed, nullptr);
    EXPECT_EQ(appointed->getBubbleType(), BUBBLE_RED);
    // The appointed list is used up by now and 5 is the only colour in the matrix, so the result
    // does not depend on the random seed.
    BBubble* drawn = config.createRandomBubble();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->getBubbleType(), BUBBLE_ORANGE);
    EXPECT_FALSE(drawn->getICE());
}

}  // namespace
