// Turned pictures drawn in software, as the window draws them: a turned (or mirrored) look that
// holds for several frames is copied upright from a picture of its own with the turn baked in,
// and shows what SDL's own turn showed; any change of the look shows in the very next frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineHarness.h"
#include "engine/backend/SdlRenderer.h"
#include "engine/backend/SoftwareTurn.h"
#include "engine/core/RefPtr.h"
#include "engine/resource/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using engine::Color3B;

// The output: 96 x 96 pixels for 96 design points, in the window's pixel format.
constexpr int kSide = 96;
constexpr Uint32 kWindowFormat = SDL_PIXELFORMAT_RGB888;

// A w x h picture, each texel from `texel(x, y)` as RGBA.
engine::Texture* picture(int w, int h, const std::function<SDL_Color(int, int)>& texel,
                         const char* name) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            const SDL_Color c = texel(x, y);
            row[4 * x] = c.r, row[4 * x + 1] = c.g, row[4 * x + 2] = c.b, row[4 * x + 3] = c.a;
        }
    }
    return engine::Texture::createFromSurface(s, name);
}

// A bubble-like oval: colours running across and down, opaque inside, its edge fading out over
// a few texels, nothing in the corners.
engine::Texture* oval(const char* name, Uint8 blue) {
    return picture(
        22, 16,
        [blue](int x, int y) {
            const double dx = (x + 0.5 - 11) / 11, dy = (y + 0.5 - 8) / 8;
            const double edge = (1.0 - std::hypot(dx, dy)) * 4;
            const auto alpha = static_cast<Uint8>(std::clamp(edge, 0.0, 1.0) * 255);
            return SDL_Color{static_cast<Uint8>(40 + 9 * x), static_cast<Uint8>(230 - 12 * y), blue,
                             alpha};
        },
        name);
}

// What the output shows: one 0xRRGGBB value a pixel.
using Pixels = std::vector<Uint32>;

// The kSide x kSide output drawn on `surface`.
Pixels shownOn(SDL_Surface* surface) {
    Pixels out;
    for (int y = 0; y < kSide; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        out.insert(out.end(), row, row + kSide);
    }
    for (Uint32& p : out) p &= 0xffffff;
    return out;
}

// The largest difference of one colour channel between two pictures.
int largestDifference(const Pixels& a, const Pixels& b) {
    int largest = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        for (int shift : {0, 8, 16}) {
            const int da = static_cast<int>((a[i] >> shift) & 0xff);
            const int db = static_cast<int>((b[i] >> shift) & 0xff);
            largest = std::max(largest, std::abs(da - db));
        }
    }
    return largest;
}

// A scene of an opaque background that varies from pixel to pixel (so that every blended
// texel shows) and one sprite over it, drawn by the director into a software renderer.
class SdlRendererTurnTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, kWindowFormat);
        ASSERT_NE(surface_, nullptr);
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(sdl_, nullptr);
        auto* scene = engine::Scene::create();
        ground_ = picture(
            kSide, kSide,
            [](int x, int y) {
                return SDL_Color{static_cast<Uint8>(x * 2), static_cast<Uint8>(255 - y * 2),
                                 static_cast<Uint8>((x * y) % 251), 255};
            },
            "ground");
        auto* background = engine::Sprite::createWithTexture(ground_.get());
        background->setPosition(kSide / 2.0f, kSide / 2.0f);
        scene->addChild(background, -1);
        oval_ = oval("oval", 120);
        other_ = oval("other", 250);
        sprite_ = engine::Sprite::createWithTexture(oval_.get());
        sprite_->setPosition(47.0f, 49.0f);
        scene->addChild(sprite_);
        runScene(scene);
        freshRenderer();
    }
    void TearDown() override {
        engine::Director::getInstance()->setRenderer(nullptr);
        EngineTest::TearDown();
        renderer_.reset();
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(surface_);
    }

    // The window's renderer, with no picture made yet.
    void freshRenderer() {
        engine::Director::getInstance()->setRenderer(nullptr);
        renderer_ = std::make_unique<engine::SdlRenderer>(sdl_, kWindowFormat);
        renderer_->setOutput(kSide, kSide, {}, static_cast<float>(kSide));
        engine::Director::getInstance()->setRenderer(renderer_.get());
    }
    // Steps a frame that draws, whether anything changed or not.
    Pixels drawNow() {
        engine::Director::getInstance()->setNeedsDrawing();
        step();
        return pixels();
    }
    // Draws the frame again and again until the sprite's look has a picture of its own.
    Pixels holdLook() {
        for (int frame = 1; frame < engine::SdlTextureCache::kFramesBeforeMaking; ++frame)
            drawNow();
        return drawNow();
    }
    // The scene as it stands, drawn by a renderer that has made no picture: SDL turns the
    // sprite itself.
    Pixels drawnBySdl() {
        engine::SdlRenderer once(sdl_, kWindowFormat);
        once.setOutput(kSide, kSide, {}, static_cast<float>(kSide));
        once.beginDrawing();
        engine::Director::getInstance()->drawScene(once);
        once.endDrawing();
        return pixels();
    }
    // The background without the sprite.
    Pixels groundAlone() {
        sprite_->setVisible(false);
        const Pixels ground = drawnBySdl();
        sprite_->setVisible(true);
        return ground;
    }
    Pixels pixels() {
        SDL_RenderFlush(sdl_);
        return shownOn(surface_);
    }
    const engine::SdlRenderer::Stats& stats() const { return renderer_->getFrameStats(); }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<engine::SdlRenderer> renderer_;
    engine::RefPtr<engine::Texture> ground_, oval_, other_;
    engine::Sprite* sprite_ = nullptr;
};

// Turned, mirrored, faint, tinted, scaled: once the look has held its picture is copied
// upright (SDL turns nothing) and the output is what SDL's own turn gave, to the pixel; a tint
// or an opacity, which SDL applies after its turn and the picture before, rounds by 2 at most.
TEST_F(SdlRendererTurnTest, AHeldTurnIsCopiedUprightAndShowsTheSame) {
    struct Case {
        const char* what;
        float rotation;
        bool mirrored;
        std::uint8_t opacity;
        Color3B colour;
        float scale;
        int tolerance;
    };
    const Color3B plain{255, 255, 255};
    const Case cases[] = {
        {"a slight turn", 7.0f, false, 255, plain, 1.0f, 0},
        {"a quarter turn and a bit", 100.0f, false, 255, plain, 1.0f, 0},
        {"a turn back", -161.5f, false, 255, plain, 1.0f, 0},
        {"upside down", 0.0f, true, 255, plain, 1.0f, 0},
        {"upside down and turned", 30.0f, true, 255, plain, 1.0f, 0},
        {"faint and turned, as the wheel's ring", -30.0f, false, 56, plain, 1.0f, 2},
        {"tinted and turned", 45.0f, false, 255, Color3B{255, 160, 60}, 1.0f, 2},
        {"scaled and turned", 20.0f, false, 255, plain, 1.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sprite_->setRotation(c.rotation);
        sprite_->setFlippedY(c.mirrored);
        sprite_->setOpacity(c.opacity);
        sprite_->setColor(c.colour);
        sprite_->setScale(c.scale);
        freshRenderer();
        const Pixels bySdl = drawNow();
        EXPECT_EQ(stats().turned, 1);
        const Pixels held = holdLook();
        EXPECT_EQ(stats().turned, 0);
        EXPECT_EQ(stats().derived, 1);
        EXPECT_EQ(renderer_->getDerivedPictureCount(), 1u);
        EXPECT_LE(largestDifference(held, bySdl), c.tolerance);
        EXPECT_NE(held, groundAlone());
    }
}

// The wheel's ring at rest gets its picture; then each change of its look shows in the next
// frame, which the change itself makes draw: a turn, an opacity, a tint, a size, another
// picture or hiding it is drawn as SDL draws it, a move still from the picture (the same look,
// its opacity baked in).
TEST_F(SdlRendererTurnTest, AChangeOfATurnedLookShowsAtOnce) {
    sprite_->setRotation(-30.0f);
    sprite_->setOpacity(56);
    const Pixels resting = holdLook();
    ASSERT_EQ(stats().turned, 0);
    // Standing still draws nothing at all.
    const std::uint64_t drawn = engine::Director::getInstance()->getDrawnFrames();
    step(5);
    EXPECT_EQ(engine::Director::getInstance()->getDrawnFrames(), drawn);

    struct Change {
        const char* what;
        std::function<void()> apply, undo;
        int turnedBySdl;
        int tolerance;
    };
    engine::Sprite* s = sprite_;
    const Change changes[] = {
        {"turned a little further", [s] { s->setRotation(-30.5f); },
         [s] { s->setRotation(-30.0f); }, 1, 0},
        {"brighter, as the ring while the wheel turns", [s] { s->setOpacity(235); },
         [s] { s->setOpacity(56); }, 1, 0},
        {"tinted",
         [s] {
             s->setColor({255, 80, 80});
         },
         [s] {
             s->setColor({255, 255, 255});
         },
         1, 0},
        {"grown", [s] { s->setScale(1.25f); }, [s] { s->setScale(1.0f); }, 1, 0},
        {"another picture", [this, s] { s->setTexture(other_.get()); },
         [this, s] { s->setTexture(oval_.get()); }, 1, 0},
        {"hidden", [s] { s->setVisible(false); }, [s] { s->setVisible(true); }, 0, 0},
        {"moved", [s] { s->setPosition(50.0f, 45.0f); }, [s] { s->setPosition(47.0f, 49.0f); }, 0,
         2},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        const std::uint64_t before = engine::Director::getInstance()->getDrawnFrames();
        step();
        ASSERT_EQ(engine::Director::getInstance()->getDrawnFrames(), before + 1);
        const Pixels changed = pixels();
        EXPECT_EQ(stats().turned, c.turnedBySdl);
        EXPECT_NE(changed, resting);
        EXPECT_LE(largestDifference(changed, drawnBySdl()), c.tolerance);
        // Back to the resting look: its picture is still there, and used at once.
        c.undo();
        step();
        EXPECT_EQ(stats().turned, 0);
        EXPECT_EQ(pixels(), resting);
    }
}

// An opaque picture is copied without blending, its turned edge landing as it is: SDL keeps
// turning it, however long it holds.
TEST_F(SdlRendererTurnTest, AnOpaqueTurnIsLeftToSdl) {
    sprite_->setTexture(ground_.get());
    sprite_->setScale(0.25f);
    sprite_->setRotation(30.0f);
    holdLook();
    holdLook();
    EXPECT_EQ(stats().turned, 1);
    EXPECT_EQ(renderer_->getFrameStats().derived, 1) << "only its size has a picture";
}

// Copies turned by angles a hair apart (aim dots along one line, each angle worked out from its
// own corners) turn alike and share one turn, which is kept while it is used (a cannon swept back
// over the same angles); another angle gets its own.
TEST_F(SdlRendererTurnTest, CopiesTurnedAHairApartShareOneTurn) {
    engine::SdlTextureCache cache(sdl_, kWindowFormat);
    cache.beginFrame();
    using Look = engine::SdlTextureCache::Look;
    const Look look{SDL_Rect{0, 0, 22, 16}, 22, 16, engine::SdlTextureCache::kPlain, -8.74};
    Look apart = look, other = look;
    apart.angle += 1e-6;
    other.angle = -9.99;
    engine::SdlTextureCache::Entry* turned = cache.turnedNow(*oval_, look);
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(cache.isNew(*turned));
    EXPECT_EQ(cache.turnedNow(*oval_, apart), turned);
    EXPECT_NE(cache.turnedNow(*oval_, other), turned);
    cache.evictUnused(engine::SdlRenderer::kDefaultEvictAfterFrames);
    cache.beginFrame();
    EXPECT_EQ(cache.turnedNow(*oval_, apart), turned);
    EXPECT_FALSE(cache.isNew(*turned));
    EXPECT_EQ(cache.getTurnCount(), 2u);
    // Unused for long, they are let go.
    for (std::uint64_t frame = 0; frame <= engine::SdlRenderer::kDefaultEvictAfterFrames; ++frame)
        cache.beginFrame();
    cache.evictUnused(engine::SdlRenderer::kDefaultEvictAfterFrames);
    EXPECT_EQ(cache.getTurnCount(), 0u);
}

// A copy scaled whole is made once and kept while it is used, so that a size that comes back (a
// hint's hand pulsing to and fro) is not scaled again; another size gets its own, and copies not
// used for long are let go.
TEST_F(SdlRendererTurnTest, AScaledCopyIsKeptWhileItIsUsed) {
    engine::SdlTextureCache cache(sdl_, kWindowFormat);
    cache.beginFrame();
    engine::SdlTextureCache::Entry* base = cache.get(*oval_);
    ASSERT_NE(base, nullptr);
    const SDL_Rect part{0, 0, 22, 16};
    engine::SdlTextureCache::Entry* grown = cache.scaledNow(*oval_, *base, part, 33, 24);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown->width, 33);
    EXPECT_EQ(grown->height, 24);
    EXPECT_TRUE(cache.isNew(*grown));
    engine::SdlTextureCache::Entry* shrunk = cache.scaledNow(*oval_, *base, part, 11, 8);
    ASSERT_NE(shrunk, nullptr);
    EXPECT_NE(shrunk, grown);
    for (int frame = 0; frame < 3; ++frame) {
        cache.evictUnused(engine::SdlRenderer::kDefaultEvictAfterFrames);
        cache.beginFrame();
        EXPECT_EQ(cache.scaledNow(*oval_, *base, part, 33, 24), grown) << "frame " << frame;
        EXPECT_FALSE(cache.isNew(*grown));
    }
    EXPECT_EQ(cache.getScaledCount(), 2u);
    // The size used on stays; the one left unused goes.
    for (std::uint64_t frame = 0; frame <= engine::SdlRenderer::kDefaultEvictAfterFrames;
         ++frame) {
        cache.beginFrame();
        cache.get(*oval_);
        cache.scaledNow(*oval_, *base, part, 33, 24);
    }
    cache.evictUnused(engine::SdlRenderer::kDefaultEvictAfterFrames);
    EXPECT_EQ(cache.getScaledCount(), 1u);
    EXPECT_EQ(cache.scaledNow(*oval_, *base, part, 33, 24), grown);
}

// A turn made here lays down, pixel for pixel, what SDL's own turned copy lays
// down over the same background: at slight, steep and backward angles, mirrored, on pictures of
// odd and even sizes with flat areas and soft edges; quarter turns are left to SDL.
TEST(SoftwareTurnTest, ATurnForTheFrameShowsWhatSdlsTurnShows) {
    struct Case {
        const char* what;
        int w, h;
        double angle;
        bool mirrored;
    };
    const Case cases[] = {
        {"an aim dot's slight turn", 12, 12, -8.74, false},
        {"a cannon's turn", 27, 45, 31.25, false},
        {"steep", 22, 16, 100.0, false},
        {"backward", 21, 15, -161.5, false},
        {"a hair off straight", 22, 16, 0.01, false},
        {"mirrored and turned", 13, 9, 30.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Surface* flat =
            SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(flat, nullptr);
        for (int y = 0; y < c.h; ++y) {
            auto* row =
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(flat->pixels) + y * flat->pitch);
            for (int x = 0; x < c.w; ++x) {
                const double dx = (x + 0.5) / c.w - 0.5, dy = (y + 0.5) / c.h - 0.5;
                const double edge = std::clamp((0.5 - std::hypot(dx, dy)) * 8, 0.0, 1.0);
                // The left half one flat colour, the right half shaded.
                const Uint32 rgb =
                    x < c.w / 2 ? 0x3080d0u : (40u + 9u * x) << 16 | (230u - 12u * y) << 8 | 77u;
                row[x] = static_cast<Uint32>(edge * 255) << 24 | rgb;
            }
        }
        auto drawn = [&](bool bySdl) {
            SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, kWindowFormat);
            for (int y = 0; y < kSide; ++y) {
                auto* row =
                    reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
                for (int x = 0; x < kSide; ++x)
                    row[x] = static_cast<Uint32>(x * 2 << 16 | (255 - y * 2) << 8 | (x * y) % 251);
            }
            SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(out);
            const SDL_FRect at{20, 25, static_cast<float>(c.w), static_cast<float>(c.h)};
            engine::TurnedPicture turned;
            if (bySdl) {
                SDL_Texture* t = SDL_CreateTextureFromSurface(sdl, flat);
                SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
                SDL_RenderCopyExF(sdl, t, nullptr, &at, c.angle, nullptr,
                                  c.mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
                SDL_DestroyTexture(t);
            } else {
                turned = engine::turnSmoothly(flat, engine::planSmoothTurn(c.w, c.h, c.angle),
                                              c.mirrored);
                EXPECT_NE(turned.surface, nullptr);
                if (turned.surface) {
                    SDL_Texture* t = SDL_CreateTextureFromSurface(sdl, turned.surface);
                    const SDL_FRect upright{at.x + static_cast<float>(turned.offset.x),
                                            at.y + static_cast<float>(turned.offset.y),
                                            static_cast<float>(turned.surface->w),
                                            static_cast<float>(turned.surface->h)};
                    SDL_RenderCopyF(sdl, t, nullptr, &upright);
                    SDL_DestroyTexture(t);
                    SDL_FreeSurface(turned.surface);
                }
            }
            SDL_RenderFlush(sdl);
            const Pixels shown = shownOn(out);
            SDL_DestroyRenderer(sdl);
            SDL_FreeSurface(out);
            return shown;
        };
        const Pixels bySdl = drawn(true);
        EXPECT_EQ(drawn(false), bySdl);
        for (double quarter : {90.0, -180.0, 270.0})
            EXPECT_FALSE(engine::planSmoothTurn(c.w, c.h, quarter).valid);
        SDL_FreeSurface(flat);
    }
}

}  // namespace
