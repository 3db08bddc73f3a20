#include "engine/backend/SdlRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/resource/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Panel.h"

namespace {

using engine::Color4B;
using engine::Rect;
using engine::Vec2;

constexpr int kSide = 64;
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

std::array<Vec2, 4> box(float x, float y, float w, float h) {
    return {Vec2{x, y}, Vec2{x + w, y}, Vec2{x + w, y + h}, Vec2{x, y + h}};
}

// The quad of a w x h sprite centred at `centre`, scaled and turned clockwise by `degrees`
// (the way nodes hand their corners to the renderer).
std::array<Vec2, 4> turned(Vec2 centre, float w, float h, float scale, float degrees) {
    const float rad = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    std::array<Vec2, 4> corners = box(-w / 2, -h / 2, w, h);
    for (Vec2& p : corners) {
        Vec2 q = p * scale;
        p = Vec2{centre.x + q.x * c + q.y * s, centre.y - q.x * s + q.y * c};
    }
    return corners;
}

// Software renderer on a 64 x 64 surface, design height 64 so that one point is one pixel.
class SdlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface_, nullptr);
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(sdl_, nullptr);
        renderer_ = std::make_unique<engine::SdlRenderer>(sdl_);
        clear();
    }
    void TearDown() override {
        textures_.clear();
        renderer_.reset();
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(surface_);
        engine::AutoreleasePool::getInstance().clear();
    }

    void clear() {
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        SDL_RenderSetClipRect(sdl_, nullptr);
        SDL_RenderClear(sdl_);
        renderer_->beginFrame(kSide, kSide, {}, static_cast<float>(kSide));
    }

    // Pixel (x, y) with y counted from the top row, as SDL stores it.
    Color4B pixel(int x, int y) {
        renderer_->flush();
        SDL_RenderFlush(sdl_);
        const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
        const std::uint8_t* p = row + x * 4;
        return Color4B{p[0], p[1], p[2], p[3]};
    }
    // Pixel at a world point (origin lower left).
    Color4B at(float x, float y) {
        return pixel(static_cast<int>(x), kSide - 1 - static_cast<int>(y));
    }

    // 4 x 4 texture: red upper left, green upper right, blue lower left, white lower right.
    engine::Texture& quadrants() {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                Color4B c = y < 2 ? (x < 2 ? kRed : kGreen) : (x < 2 ? kBlue : kWhite);
                auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        }
        return adopt(s);
    }
    engine::Texture& solid(Color4B c, int w = 2, int h = 2) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        return adopt(s);
    }
    engine::Texture& adopt(SDL_Surface* s) {
        engine::Texture* t = engine::Texture::createFromSurface(s, "test");
        textures_.emplace_back(t);
        return *t;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<engine::SdlRenderer> renderer_;
    std::vector<engine::RefPtr<engine::Texture>> textures_;
};

void expectColor(Color4B actual, Color4B expected, const std::string& where, int tolerance = 2) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
}

TEST_F(SdlRendererTest, ColoredQuadLandsWithYFlipped) {
    renderer_->drawColoredQuad(box(8, 4, 16, 24), kGreen);  // world x 8..24, y 4..28
    struct Probe {
        float x, y;
        Color4B expected;
    };
    const Probe probes[] = {{9, 5, kGreen},   {23, 27, kGreen}, {16, 16, kGreen}, {6, 16, kBlack},
                            {26, 16, kBlack}, {16, 2, kBlack},  {16, 30, kBlack}, {40, 50, kBlack}};
    for (const Probe& p : probes) {
        expectColor(at(p.x, p.y), p.expected,
                    "world " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    // Near the top of the output means high world y: the bottom row of pixels stays black.
    expectColor(pixel(16, kSide - 1), kBlack, "bottom pixel row");
    expectColor(pixel(16, kSide - 1 - 10), kGreen, "ten rows up");
}

TEST_F(SdlRendererTest, SpriteQuadFollowsRotationAndScale) {
    engine::Texture& tex = quadrants();
    const Rect whole(0, 0, 4, 4);
    struct Case {
        float degrees;
        // Colour seen in the output's upper left, upper right, lower left, lower right.
        Color4B ul, ur, ll, lr;
    };
    const Case cases[] = {
        {0, kRed, kGreen, kBlue, kWhite},
        {90, kBlue, kRed, kWhite, kGreen},  // clockwise: the left column rises to the top
        {180, kWhite, kBlue, kGreen, kRed},
        {270, kGreen, kWhite, kRed, kBlue},
    };
    for (const Case& c : cases) {
        clear();
        // 4 x 4 texels scaled 8 times: a 32 x 32 square centred at (32, 32).
        renderer_->drawTexturedQuad(tex, whole, turned({32, 32}, 4, 4, 8, c.degrees), kWhite);
        const std::string angle = std::to_string(c.degrees) + " degrees";
        expectColor(at(24, 40), c.ul, angle + " upper left");
        expectColor(at(40, 40), c.ur, angle + " upper right");
        expectColor(at(24, 24), c.ll, angle + " lower left");
        expectColor(at(40, 24), c.lr, angle + " lower right");
        expectColor(at(12, 32), kBlack, angle + " outside left");
        expectColor(at(52, 32), kBlack, angle + " outside right");
        expectColor(at(32, 52), kBlack, angle + " outside above");
    }
    // Half a quarter turn: the upper left quadrant points straight up.
    clear();
    renderer_->drawTexturedQuad(tex, whole, turned({32, 32}, 4, 4, 8, 45), kWhite);
    expectColor(at(32, 44), kRed, "45 degrees top");
    expectColor(at(44, 32), kGreen, "45 degrees right");
    expectColor(at(32, 20), kWhite, "45 degrees bottom");
    expectColor(at(20, 32), kBlue, "45 degrees left");
    expectColor(at(12, 12), kBlack, "45 degrees corner left empty");
}

TEST_F(SdlRendererTest, SourceRectSelectsTexels) {
    engine::Texture& tex = quadrants();
    struct Case {
        Rect source;  // texture pixels, origin top left
        Color4B expected;
    };
    const Case cases[] = {{Rect(0, 0, 2, 2), kRed},
                          {Rect(2, 0, 2, 2), kGreen},
                          {Rect(0, 2, 2, 2), kBlue},
                          {Rect(2, 2, 2, 2), kWhite}};
    for (const Case& c : cases) {
        clear();
        renderer_->drawTexturedQuad(tex, c.source, box(16, 16, 32, 32), kWhite);
        for (Vec2 p : {Vec2{18, 18}, Vec2{46, 46}, Vec2{32, 32}}) {
            expectColor(at(p.x, p.y), c.expected,
                        "source x " + std::to_string(c.source.origin.x) + " y " +
                            std::to_string(c.source.origin.y));
        }
    }
}

TEST_F(SdlRendererTest, TintAndOpacityMultiplyTheTexels) {
    engine::Texture& white = solid(kWhite);
    struct Case {
        Color4B color;
        Color4B expected;  // over the black background
    };
    const Case cases[] = {
        {{255, 255, 255, 255}, {255, 255, 255, 255}},
        {{255, 0, 0, 255}, {255, 0, 0, 255}},  // tint
        {{0, 128, 255, 255}, {0, 128, 255, 255}},
        {{255, 255, 255, 128}, {128, 128, 128, 255}},  // half opacity blends with black
        {{255, 0, 0, 64}, {64, 0, 0, 255}},            // both at once
        {{255, 255, 255, 0}, {0, 0, 0, 255}},          // fully transparent draws nothing
    };
    for (const Case& c : cases) {
        clear();
        renderer_->drawTexturedQuad(white, Rect(0, 0, 2, 2), box(0, 0, 64, 64), c.color);
        expectColor(at(32, 32), c.expected,
                    "tint " + std::to_string(c.color.r) + "," + std::to_string(c.color.g) + "," +
                        std::to_string(c.color.b) + " opacity " + std::to_string(c.color.a),
                    3);
    }
    // Opacity also applies to plain coloured quads.
    clear();
    renderer_->drawColoredQuad(box(0, 0, 64, 64), Color4B{0, 0, 255, 128});
    expectColor(at(32, 32), Color4B{0, 0, 128, 255}, "coloured quad at half opacity", 3);
}

TEST_F(SdlRendererTest, ClipsNestAndPop) {
    renderer_->pushClip(Rect(8, 8, 32, 32));   // world 8..40
    renderer_->pushClip(Rect(24, 0, 32, 64));  // intersection: x 24..40, y 8..40
    renderer_->drawColoredQuad(box(0, 0, 64, 64), kRed);
    renderer_->popClip();
    renderer_->drawColoredQuad(box(0, 0, 24, 64), kBlue);  // only the outer clip holds now
    renderer_->popClip();
    renderer_->drawColoredQuad(box(56, 56, 8, 8), kGreen);  // no clip at all
    renderer_->pushClip(Rect(0, 0, 4, 4));
    renderer_->pushClip(Rect(10, 10, 4, 4));  // disjoint: nothing may be drawn
    renderer_->drawColoredQuad(box(0, 0, 64, 64), kWhite);
    renderer_->popClip();
    renderer_->popClip();

    struct Probe {
        float x, y;
        Color4B expected;
    };
    const Probe probes[] = {
        {30, 20, kRed},   {38, 38, kRed},  {25, 9, kRed},   {12, 12, kBlue},  {20, 38, kBlue},
        {44, 20, kBlack}, {20, 4, kBlack}, {4, 30, kBlack}, {30, 44, kBlack}, {20, 50, kBlack},
        {60, 60, kGreen}, {2, 2, kBlack},  {12, 12, kBlue},
    };
    for (const Probe& p : probes) {
        expectColor(at(p.x, p.y), p.expected,
                    "world " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
}

TEST_F(SdlRendererTest, FixedHeightScaleMapsDesignPoints) {
    // A 1136-point-high design drawn on 64 pixels: 1 pixel is 17.75 points.
    renderer_->beginFrame(kSide, kSide, {}, 1136.0f);
    EXPECT_FLOAT_EQ(renderer_->getScale(), 64.0f / 1136.0f);
    Vec2 top = renderer_->toPixels({568, 1136});
    EXPECT_FLOAT_EQ(top.x, 32.0f);
    EXPECT_FLOAT_EQ(top.y, 0.0f);
    Vec2 bottom = renderer_->toPixels({0, 0});
    EXPECT_FLOAT_EQ(bottom.y, 64.0f);
    // A visible origin moved right shifts the world left.
    renderer_->beginFrame(kSide, kSide, {100, 0}, 1136.0f);
    EXPECT_FLOAT_EQ(renderer_->toPixels({100, 568}).x, 0.0f);
    renderer_->drawColoredQuad(box(100, 0, 568, 568), kGreen);
    expectColor(pixel(2, 60), kGreen, "lower left quarter");
    expectColor(pixel(40, 60), kBlack, "right of the quad");
    expectColor(pixel(2, 20), kBlack, "above the quad");
}

TEST_F(SdlRendererTest, UploadsOncePerTextureAndEvictsUnusedOnes) {
    engine::Texture& kept = solid(kRed);
    engine::Texture& dropped = solid(kBlue);
    renderer_->setEvictAfterFrames(3);
    renderer_->drawTexturedQuad(kept, Rect(0, 0, 2, 2), box(0, 0, 8, 8), kWhite);
    renderer_->drawTexturedQuad(dropped, Rect(0, 0, 2, 2), box(8, 0, 8, 8), kWhite);
    renderer_->drawTexturedQuad(kept, Rect(0, 0, 2, 2), box(16, 0, 8, 8), kWhite);
    EXPECT_EQ(renderer_->getCachedTextureCount(), 2u);
    renderer_->endFrame();
    for (int frame = 0; frame < 3; ++frame) {
        renderer_->beginFrame(kSide, kSide, {}, static_cast<float>(kSide));
        renderer_->drawTexturedQuad(kept, Rect(0, 0, 2, 2), box(0, 0, 8, 8), kWhite);
        renderer_->endFrame();
    }
    EXPECT_EQ(renderer_->getCachedTextureCount(), 1u);
    // The evicted one comes back on its next use and still draws right.
    clear();
    renderer_->drawTexturedQuad(dropped, Rect(0, 0, 2, 2), box(0, 0, 8, 8), kWhite);
    EXPECT_EQ(renderer_->getCachedTextureCount(), 2u);
    expectColor(at(4, 4), kBlue, "re-uploaded texture");
}

// The quad of `corners` with its upper corners pushed right by `shear` points: no rectangle.
std::array<Vec2, 4> skewed(std::array<Vec2, 4> corners, float shear) {
    corners[2].x += shear;
    corners[3].x += shear;
    return corners;
}

TEST_F(SdlRendererTest, EachQuadGoesOutTheCheapestWay) {
    engine::Texture& a = solid(kRed);
    engine::Texture& b = solid(kBlue);
    const Rect whole(0, 0, 2, 2);
    // Placed, scaled and turned pictures: one copy each.
    renderer_->drawTexturedQuad(a, whole, box(0, 0, 8, 8), kWhite);
    renderer_->drawTexturedQuad(a, whole, turned({20, 20}, 2, 2, 5, 30), kWhite);
    renderer_->drawTexturedQuad(solid(kWhite), whole, box(30, 0, 8, 16), kGreen);
    // Skewed ones as geometry, each run of one texture in one call: a a, b, a a (the second
    // one cut at a fraction of a texel, as a loading bar's fill is).
    renderer_->drawTexturedQuad(a, whole, skewed(box(0, 40, 8, 8), 2), kWhite);
    renderer_->drawTexturedQuad(a, whole, skewed(box(10, 40, 8, 8), 2), kWhite);
    renderer_->drawTexturedQuad(b, whole, skewed(box(20, 40, 8, 8), 2), kWhite);
    renderer_->drawTexturedQuad(a, whole, skewed(box(30, 40, 8, 8), 2), kWhite);
    renderer_->drawTexturedQuad(a, Rect(0, 0, 1.5f, 2), box(40, 40, 6, 8), kWhite);
    // Plain coloured rectangles are fills; turned ones geometry.
    renderer_->drawColoredQuad(box(50, 0, 8, 8), kGreen);
    renderer_->drawColoredQuad(turned({56, 56}, 4, 4, 1, 45), kGreen);
    renderer_->flush();
    const auto& stats = renderer_->getFrameStats();
    EXPECT_EQ(stats.copies, 3);
    EXPECT_EQ(stats.geometryCalls, 4);
    EXPECT_EQ(stats.geometryQuads, 6);
    EXPECT_EQ(stats.fills, 1);
    // And each landed where it was asked to, in its colour.
    expectColor(at(4, 4), kRed, "placed copy");
    expectColor(at(20, 20), kRed, "turned copy");
    expectColor(at(34, 12), kGreen, "tinted copy");
    for (float x : {5.f, 15.f, 35.f})
        expectColor(at(x, 44), kRed, "skewed red " + std::to_string(x));
    expectColor(at(25, 44), kBlue, "skewed blue");
    expectColor(at(42, 44), kRed, "fraction of a texel");
    expectColor(at(54, 4), kGreen, "fill");
    expectColor(at(56, 56), kGreen, "turned coloured quad");
}

TEST_F(SdlRendererTest, MirroredPicturesAreCopiedMirrored) {
    engine::Texture& tex = quadrants();
    struct Case {
        const char* what;
        std::array<Vec2, 4> corners;
        Color4B ul, ur, ll, lr;
    };
    const std::array<Vec2, 4> upright = box(16, 16, 32, 32);
    auto mirrorX = [](std::array<Vec2, 4> c) {
        for (Vec2& p : c) p.x = 64 - p.x;
        return c;
    };
    auto mirrorY = [](std::array<Vec2, 4> c) {
        for (Vec2& p : c) p.y = 64 - p.y;
        return c;
    };
    const Case cases[] = {
        {"flipped across", mirrorX(upright), kGreen, kRed, kWhite, kBlue},
        {"flipped upside down", mirrorY(upright), kBlue, kWhite, kRed, kGreen},
        {"flipped and turned", mirrorX(turned({32, 32}, 4, 4, 8, 90)), kRed, kBlue, kGreen, kWhite},
    };
    for (const Case& c : cases) {
        clear();
        renderer_->drawTexturedQuad(tex, Rect(0, 0, 4, 4), c.corners, kWhite);
        EXPECT_EQ(renderer_->getFrameStats().copies, 1) << c.what;
        expectColor(at(24, 40), c.ul, std::string(c.what) + " upper left");
        expectColor(at(40, 40), c.ur, std::string(c.what) + " upper right");
        expectColor(at(24, 24), c.ll, std::string(c.what) + " lower left");
        expectColor(at(40, 24), c.lr, std::string(c.what) + " lower right");
    }
}

// Nodes wholly outside the output, or outside the clip they are drawn in, are not drawn; their
// children still are.
TEST_F(SdlRendererTest, NodesOutsideTheOutputAreNotDrawn) {
    engine::Director::getInstance()->reset();
    auto* scene = engine::Scene::create();
    auto place = [&](engine::Node* parent, Vec2 at) {
        auto* sprite = engine::Sprite::createWithTexture(&solid(kRed, 8, 8));
        sprite->setPosition(at);
        parent->addChild(sprite);
        return sprite;
    };
    place(scene, {32, 32});   // inside
    place(scene, {-3, 32});   // partly inside
    place(scene, {200, 32});  // right of the output
    place(scene, {32, -20});  // below it
    engine::Sprite* away = place(scene, {32, 500});
    place(away, {4 - 32, 4 - 500 + 10});  // its child is back inside
    auto* clip = engine::ui::Panel::create();
    clip->setContentSize({16, 16});
    clip->setClippingEnabled(true);
    scene->addChild(clip);
    place(clip, {8, 8});   // inside the clip
    place(clip, {40, 8});  // outside it
    renderer_->beginFrame(kSide, kSide, {}, static_cast<float>(kSide));
    scene->visit(*renderer_, engine::AffineTransform::identity(), 255);
    EXPECT_EQ(renderer_->getFrameStats().copies, 4);
    engine::Director::getInstance()->reset();
}

// Drawing in software into a known pixel format: a look held for several frames gets a
// picture of its own (the steady half of it when the other half changes), a look changing all
// over does not, and all show the same.
class SdlRendererFormatTest : public SdlRendererTest {
protected:
    void SetUp() override {
        SdlRendererTest::SetUp();
        renderer_ = std::make_unique<engine::SdlRenderer>(sdl_, surface_->format->format);
        clear();
    }
    // Draws the whole texture over `corners(frame)` in `color(frame)`, frame after frame.
    void drawFrames(engine::Texture& texture, int frames,
                    const std::function<std::array<Vec2, 4>(int)>& corners,
                    const std::function<Color4B(int)>& color) {
        const Rect whole(0, 0, static_cast<float>(texture.getPixelsWide()),
                         static_cast<float>(texture.getPixelsHigh()));
        for (int frame = 0; frame < frames; ++frame) {
            clear();
            renderer_->drawTexturedQuad(texture, whole, corners(frame), color(frame));
            renderer_->endFrame();
        }
    }
};

TEST_F(SdlRendererFormatTest, AHeldLookGetsAPictureOfItsOwn) {
    engine::Texture& tex = quadrants();
    const Color4B tint{255, 128, 255, 255};
    auto square = [](int) { return box(16, 16, 32, 32); };  // scaled 8 times
    auto tinted = [&](int) { return tint; };
    drawFrames(tex, 1, square, tinted);
    EXPECT_EQ(renderer_->getDerivedPictureCount(), 0u);
    const Color4B first[] = {at(24, 40), at(40, 40), at(24, 24), at(40, 24)};
    drawFrames(tex, 8, square, tinted);
    EXPECT_EQ(renderer_->getDerivedPictureCount(), 1u);
    drawFrames(tex, 1, square, tinted);
    EXPECT_EQ(renderer_->getFrameStats().derived, 1);
    const Color4B kept[] = {at(24, 40), at(40, 40), at(24, 24), at(40, 24)};
    for (int i = 0; i < 4; ++i) expectColor(kept[i], first[i], "quadrant " + std::to_string(i));
    expectColor(kept[0], kRed, "the red quadrant, tint and all");
    expectColor(kept[1], Color4B{0, 128, 0, 255}, "the green one, halved by the tint");
}

TEST_F(SdlRendererFormatTest, TheSteadyHalfOfALookIsKept) {
    engine::Texture& white = solid(kWhite);
    // A stretched plate fading out: its size holds, its opacity does not.
    drawFrames(
        white, 30, [](int) { return box(16, 16, 32, 32); },
        [](int frame) {
            return Color4B{255, 255, 255, static_cast<std::uint8_t>(250 - frame * 8)};
        });
    EXPECT_EQ(renderer_->getDerivedPictureCount(), 1u);
    EXPECT_EQ(renderer_->getFrameStats().derived, 1);
    expectColor(at(32, 32), Color4B{18, 18, 18, 255}, "the last step of the fade", 2);
    // Growing and fading at once: nothing holds, nothing more is made.
    drawFrames(
        white, 30, [](int frame) { return box(16, 16, 10.0f + frame, 10.0f + frame); },
        [](int frame) {
            return Color4B{255, 0, 255, static_cast<std::uint8_t>(250 - frame * 8)};
        });
    EXPECT_EQ(renderer_->getFrameStats().derived, 0);
    expectColor(at(30, 30), Color4B{18, 0, 18, 255}, "the last step", 2);
    renderer_->setEvictAfterFrames(1);
    drawFrames(
        white, 1, [](int) { return box(0, 0, 4, 4); }, [](int) { return kWhite; });
    EXPECT_EQ(renderer_->getDerivedPictureCount(), 0u) << "unused pictures are let go";
}

}  // namespace
