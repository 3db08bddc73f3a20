// The wheel drawn as the window draws it in software: a turn shows in its first frame, and a
// wheel at rest costs SDL no turn at all (its ring and hub come from pictures of their own).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "PlayLayerTest.h"
#include "engine/action/ActionManager.h"
#include "engine/backend/Screenshot.h"
#include "engine/backend/SdlRenderer.h"
#include "engine/core/Rect.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/BoardRows.h"

namespace {

// Half the design size, in the screenshot's pixel format so the two can be compared.
constexpr int kWidth = 320, kHeight = 568;

using Pixels = std::vector<Uint32>;

Pixels pixelsOf(SDL_Surface* surface) {
    Pixels out;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        out.insert(out.end(), row, row + surface->w);
    }
    return out;
}

// The largest difference of one colour channel between two kWidth x kHeight pictures, inside
// the pixels that show the world rectangle `part`.
int largestDifference(const Pixels& a, const Pixels& b, const engine::Rect& part) {
    if (a.size() != b.size() || a.size() != static_cast<std::size_t>(kWidth) * kHeight)
        return 255;
    const float scale = static_cast<float>(kHeight) / 1136.0f;
    const int x0 = std::max(0, static_cast<int>(part.getMinX() * scale));
    const int x1 = std::min(kWidth, static_cast<int>(part.getMaxX() * scale) + 1);
    const int y0 = std::max(0, static_cast<int>(kHeight - part.getMaxY() * scale));
    const int y1 = std::min(kHeight, static_cast<int>(kHeight - part.getMinY() * scale) + 1);
    int largest = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Uint32 pa = a[static_cast<std::size_t>(y * kWidth + x)];
            const Uint32 pb = b[static_cast<std::size_t>(y * kWidth + x)];
            for (int shift : {0, 8, 16}) {
                const int da = static_cast<int>((pa >> shift) & 0xff);
                const int db = static_cast<int>((pb >> shift) & 0xff);
                largest = std::max(largest, std::abs(da - db));
            }
        }
    }
    return largest;
}

// The hub and the two rings of cells round it, in three colours.
FixtureLevel twoRingWheel() {
    FixtureLevel level;
    for (int r = 0; r < 9; ++r) level.rows.emplace_back(board_rows::rowWidth(r), 0);
    const int colours[] = {BUBBLE_BLUE, BUBBLE_GREEN, BUBBLE_PURPLE};
    const std::vector<std::pair<int, int>> cells = {
        {4, 4}, {4, 5}, {4, 6}, {5, 3}, {5, 4}, {5, 5}, {5, 6}, {6, 3}, {6, 4},
        {6, 6}, {6, 7}, {7, 3}, {7, 4}, {7, 5}, {7, 6}, {8, 4}, {8, 5}, {8, 6}};
    for (std::size_t i = 0; i < cells.size(); ++i)
        level.rows[static_cast<std::size_t>(cells[i].first)]
                  [static_cast<std::size_t>(cells[i].second)] = colours[i % 3];
    level.rows[6][5] = BUBBLE_STEERING;
    level.shooters = {BUBBLE_YELLOW, BUBBLE_YELLOW, BUBBLE_YELLOW};
    return level;
}

class SteerDrawTest : public PlayLayerTest {
protected:
    void TearDown() override {
        engine::Director::getInstance()->setRenderer(nullptr);
        renderer_.reset();
        if (sdl_)
            SDL_DestroyRenderer(sdl_);
        if (surface_)
            SDL_FreeSurface(surface_);
        PlayLayerTest::TearDown();
    }

    // From now on every frame that changes is drawn as the window draws it.
    void drawLikeTheWindow() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface_, nullptr);
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(sdl_, nullptr);
        renderer_ = std::make_unique<engine::SdlRenderer>(sdl_, surface_->format->format);
        engine::Director* director = engine::Director::getInstance();
        renderer_->setOutput(kWidth, kHeight, director->getVisibleOrigin(),
                             director->getVisibleSize().height);
        director->setRenderer(renderer_.get());
    }
    Pixels window() {
        SDL_RenderFlush(sdl_);
        return pixelsOf(surface_);
    }
    // The frame as a screenshot draws it, from nothing.
    Pixels screenshot() {
        SDL_Surface* shot = engine::renderRunningScene(kWidth, kHeight);
        Pixels out = pixelsOf(shot);
        SDL_FreeSurface(shot);
        return out;
    }
    const engine::SdlRenderer::Stats& stats() const { return renderer_->getFrameStats(); }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<engine::SdlRenderer> renderer_;
};

TEST_F(SteerDrawTest, ATurnShowsAtOnceAndAWheelAtRestIsCopiedUpright) {
    ASSERT_NE(playWheel(twoRingWheel()), nullptr);
    drawLikeTheWindow();
    engine::Director* director = engine::Director::getInstance();
    ASSERT_NE(wheel().getCentreBubble(), nullptr);
    engine::Sprite* ring = wheel().getWheelRing();
    ASSERT_NE(ring, nullptr);
    const engine::Rect wheelArea =
        ring->getParent()->getNodeToWorldTransform().applyToRect(ring->getBoundingBox());
    engine::Node* dogi = findNode(wheel().getBoardPanel(), "Panel_dogi");
    ASSERT_NE(dogi, nullptr);
    // Two shots: the second turns a wheel whose ring and hub were drawn from pictures.
    for (int shot = 1; shot <= 2; ++shot) {
        SCOPED_TRACE(shot);
        const float restingAt = wheel().getTotalTurn();
        touchBegan(toWorld(aimPoint(95)));
        step();
        touchEnded(toWorld(aimPoint(95)));
        step();
        // The shot flies and lands; the frame in which the wheel first moves draws it turned,
        // every bubble turned about the hub by SDL, and the wheel as a screenshot draws it.
        for (int frame = 0; frame < 120 && ring->getRotation() == restingAt; ++frame) step();
        ASSERT_NE(ring->getRotation(), restingAt);
        EXPECT_GE(stats().turned, static_cast<int>(wheel().getBubbleList().size()));
        EXPECT_LE(largestDifference(window(), screenshot(), wheelArea), 2);

        settle();
        ASSERT_EQ(wheel().getGameStatus(), GAME_STATUS_READY);
        ASSERT_NE(wheel().getTotalTurn(), restingAt);
        // At rest, with Dogi out of the picture (he turns as he plays): once the frame has been
        // drawn a few times the ring and the hub, still turned, are copied upright from
        // pictures of their own and SDL turns nothing; the wheel is still the screenshot's.
        dogi->setVisible(false);
        for (int frame = 0; frame < engine::SdlTextureCache::kFramesBeforeMaking; ++frame) {
            director->setNeedsDrawing();
            step();
        }
        EXPECT_EQ(stats().turned, 0);
        EXPECT_GE(stats().derived, 2);
        EXPECT_EQ(ring->getRotation(), wheel().getTotalTurn());
        EXPECT_LE(largestDifference(window(), screenshot(), wheelArea), 2);
        dogi->setVisible(true);
    }
    // Frozen as --freeze-at freezes the screen (Dogi's return drawn), it draws nothing more.
    director->getActionManager()->pauseAllTargets();
    step();
    const std::uint64_t drawn = director->getDrawnFrames();
    step(30);
    EXPECT_EQ(director->getDrawnFrames(), drawn);
}

}  // namespace
