// A frame drawn only where the picture changed is, pixel for pixel, the frame drawn whole: every
// kind of screen is played through a renderer that keeps frames, and each frame it draws is
// compared with the same frame drawn from nothing.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "app/SceneManager.h"
#include "data/DataCenter.h"
#include "editor/LayerMakeMission.h"
#include "engine/action/ActionManager.h"
#include "engine/backend/SdlRenderer.h"
#include "engine/device/Device.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodePath.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "game/MapFixture.h"

namespace {

using engine::Director;
using engine::Vec2;

// A software renderer on a picture in memory, drawing as a window does: with pictures of their
// own for the looks that hold, or (without) with SDL's own scaling, tinting and turning on every
// copy, where a clip cuts the most.
// `bars` pixels on either side are left to black bars, the picture drawn between them through
// the renderer's viewport, as a window of another shape shows it.
struct Canvas {
    Canvas(int width, int height, int bars, bool pictures) : width(width), height(height) {
        surface =
            SDL_CreateRGBSurfaceWithFormat(0, width + 2 * bars, height, 32, SDL_PIXELFORMAT_RGBA32);
        sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (sdl) {
            const SDL_Rect viewport{bars, 0, width, height};
            SDL_RenderSetViewport(sdl, &viewport);
            renderer =
                std::make_unique<engine::SdlRenderer>(sdl, pictures ? surface->format->format : 0);
        }
    }
    ~Canvas() {
        renderer.reset();
        if (sdl)
            SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void fitTo(const Director& director) {
        renderer->setOutput(width, height, director.getVisibleOrigin(),
                            director.getVisibleSize().height);
    }
    // How many pixels differ from `other`, the box holding them and the largest difference of a
    // channel.
    struct Difference {
        int pixels = 0;
        SDL_Rect box{0, 0, 0, 0};
        int largest = 0;
    };
    Difference differences(const Canvas& other) {
        SDL_RenderFlush(sdl);
        SDL_RenderFlush(other.sdl);
        Difference d;
        int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
        for (int y = 0; y < surface->h; ++y) {
            const auto* a = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
            const auto* b = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(other.surface->pixels) + y * other.surface->pitch);
            for (int x = 0; x < surface->w; ++x) {
                if (a[x] == b[x])
                    continue;
                ++d.pixels;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
                for (int shift : {0, 8, 16, 24}) {
                    const int ca = static_cast<int>((a[x] >> shift) & 0xff);
                    const int cb = static_cast<int>((b[x] >> shift) & 0xff);
                    d.largest = std::max(d.largest, std::abs(ca - cb));
                }
            }
        }
        if (d.pixels > 0)
            d.box = SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
        return d;
    }

    int width, height;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<engine::SdlRenderer> renderer;
};

class DamageDrawTest;

struct ScreenRun {
    const char* name;
    int width, height;  // of the picture
    int bars;           // beside it on either side
    // Brings the game to its screen (frames drawn on the way are compared too) and plays it.
    std::function<void(DamageDrawTest&)> play;
};

// A screen, and whether looks that hold get pictures of their own.
using DrawCase = std::tuple<ScreenRun, bool>;

class DamageDrawTest : public MapFixture, public ::testing::WithParamInterface<DrawCase> {
protected:
    void TearDown() override {
        Director::getInstance()->setRenderer(nullptr);
        damaged_.reset();
        whole_.reset();
        MapFixture::TearDown();
    }

public:
    using MapFixture::launchFresh;
    using MapFixture::openMap;
    using MapFixture::Record;
    using MapFixture::runningScene;

    // From now on every frame is drawn through damage and compared with the whole frame.
    void watch() {
        const auto& [run, pictures] = GetParam();
        damaged_ = std::make_unique<Canvas>(run.width, run.height, run.bars, pictures);
        whole_ = std::make_unique<Canvas>(run.width, run.height, run.bars, pictures);
        ASSERT_TRUE(damaged_->renderer && whole_->renderer) << SDL_GetError();
        ASSERT_TRUE(damaged_->renderer->keepsFrames());
        Director::getInstance()->setRenderer(damaged_->renderer.get());
    }

    void play(int frames) {
        for (int i = 0; i < frames && !HasFailure(); ++i) frame();
    }
    void frame() {
        if (HasFailure())
            return;
        Director* director = Director::getInstance();
        const std::uint64_t drawn = director->getDrawnFrames();
        damaged_->fitTo(*director);
        step();
        ++frames_;
        if (director->getDrawnFrames() == drawn)
            return;
        if (!director->getLastDamage().full)
            ++partialFrames_;
        whole_->fitTo(*director);
        whole_->renderer->beginDrawing();
        director->drawScene(*whole_->renderer);
        whole_->renderer->endDrawing();
        const Canvas::Difference d = damaged_->differences(*whole_);
        if (d.pixels > 0) {
            const std::string stem = std::string(BUBBLE_BINARY_DIR) + "/damage-" +
                                     std::get<0>(GetParam()).name + "-" + std::to_string(frames_);
            IMG_SavePNG(damaged_->surface, (stem + "-damaged.png").c_str());
            IMG_SavePNG(whole_->surface, (stem + "-whole.png").c_str());
            ADD_FAILURE() << "frame " << frames_ << ": " << d.pixels
                          << " pixels differ from the whole frame (by up to " << d.largest
                          << ") in " << d.box.w << " x " << d.box.h << " at (" << d.box.x << ", "
                          << d.box.y << "); see " << stem << "-*.png";
        }
    }

    // A tap and a key press; their frames are compared too, so that both canvases see every
    // frame (a look gets its picture after as many frames on either).
    void tapNode(const engine::Node* node) {
        const Vec2 at = centreOf(node);
        touchBegan(at);
        frame();
        touchEnded(at);
        frame();
    }
    void pressKey(engine::KeyCode key) {
        keyDown(key);
        frame();
        keyUp(key);
        frame();
    }

    engine::Node* shown(const std::string& path) const {
        return engine::NodePath::findShownIn(runningScene(), path);
    }
    // A fresh game in `level`, watched from its first frames on, played for a moment.
    void openLevel(int level) {
        launchFresh();
        DataCenter::getInstance()->setPlayLevelID(level);
        SceneManager::getInstance()->showLevel();
        watch();
        play(40);
    }
    // A finger on the board above the cannon, swept from one side to the other, then lifted:
    // the aim line follows it and the shot flies.
    void aimAndShoot(float fromDx, float toDx, int frames) {
        engine::Node* cannon = shown("Image_cannon");
        ASSERT_NE(cannon, nullptr);
        const Vec2 at = centreOf(cannon) + Vec2(fromDx, 420);
        touchBegan(at);
        frame();
        for (int i = 1; i <= frames; ++i) {
            touchMoved(at + Vec2((toDx - fromDx) * static_cast<float>(i) / frames, 0));
            frame();
        }
        touchEnded(at + Vec2(toDx - fromDx, 0));
        frame();
    }

    int partialFrames() const { return partialFrames_; }

private:
    std::unique_ptr<Canvas> damaged_;
    std::unique_ptr<Canvas> whole_;
    int frames_ = 0;
    int partialFrames_ = 0;
};

TEST_P(DamageDrawTest, EveryFrameDrawnThroughDamageIsTheWholeFrame) {
    std::get<0>(GetParam()).play(*this);
    // Most frames of these runs change a part of the screen only.
    EXPECT_GT(partialFrames(), 20);
}

const ScreenRun kRuns[] = {
    {"title", 320, 568, 0,
     [](DamageDrawTest& t) {
         t.launchFresh();
         t.watch();
         t.play(300);
     }},
    {"level1", 640, 1136, 0,
     [](DamageDrawTest& t) {
         t.openLevel(1);
         t.aimAndShoot(-200, 150, 40);
         t.play(150);
     }},
    {"level1_small", 320, 568, 0,
     [](DamageDrawTest& t) {
         t.openLevel(1);
         t.aimAndShoot(150, -250, 30);
         t.play(120);
     }},
    {"level1_letterboxed", 320, 568, 40,
     [](DamageDrawTest& t) {
         t.openLevel(1);
         t.aimAndShoot(100, -150, 20);
         t.play(60);
     }},
    {"wheel", 320, 568, 0,
     [](DamageDrawTest& t) {
         t.openLevel(3);
         t.aimAndShoot(-120, 40, 20);
         t.play(200);
     }},
    {"map_page", 320, 568, 0,
     [](DamageDrawTest& t) {
         t.openMap(DamageDrawTest::Record{});
         t.watch();
         t.play(30);
         engine::Node* next = t.shown("Panel_popup/Button_next");
         ASSERT_NE(next, nullptr);
         t.tapNode(next);
         t.play(150);
     }},
    {"dialog", 320, 568, 0,
     [](DamageDrawTest& t) {
         t.openLevel(1);
         t.pressKey(engine::KeyCode::Escape);
         t.play(90);
     }},
    {"particles", 320, 568, 0,
     [](DamageDrawTest& t) {
         t.openLevel(1);
         auto* burst = dynamic_cast<engine::ParticleSystem*>(t.shown("Particle_bone"));
         ASSERT_NE(burst, nullptr);
         burst->resetSystem();
         t.play(90);
     }},
    {"editor", 320, 568, 0,
     [](DamageDrawTest& t) {
         t.openMap(DamageDrawTest::Record{});
         DataCenter::getInstance()->setPlayLevelID(5);
         LayerMakeMission* editor = LayerMakeMission::create();
         ASSERT_NE(editor, nullptr);
         t.runningScene()->addChild(editor);
         t.watch();
         t.play(30);
         for (const char* button : {"Button_random2", "Button_down", "Button_random1"}) {
             engine::Node* node = t.shown(button);
             ASSERT_NE(node, nullptr) << button;
             t.tapNode(node);
             t.play(30);
         }
         t.play(60);
     }},
};

// A screen on which nothing moves draws and shows nothing, however long it stands, while what
// changes on it is drawn, and only there. The screens stand still as the window's measurement
// freezes them: every action stopped, the game's own timers running on (the map sets its lives,
// coins, life clock and bar every second, mostly to what they show already). The wall clock is
// the test's, a second for every 60 frames.
class IdleScreenTest : public MapFixture {
protected:
    static constexpr long kStart = 1'700'000'000;

    void TearDown() override {
        Director::getInstance()->setRenderer(nullptr);
        canvas_.reset();
        engine::Device::clearClockOverride();
        MapFixture::TearDown();
    }
    // The map with this record, drawn from now on by a renderer that keeps frames.
    void openWatched(const Record& record) {
        engine::Device::setClockOverride(now_ = kStart);
        openMap(record);
        ASSERT_NE(map(), nullptr);
        canvas_ = std::make_unique<Canvas>(320, 568, 0, true);
        ASSERT_TRUE(canvas_->renderer) << SDL_GetError();
        Director::getInstance()->setRenderer(canvas_->renderer.get());
    }
    // Lets `seconds` pass; the frames drawn meanwhile, whether any of them was drawn whole and
    // the box around the rest.
    struct Drawn {
        std::uint64_t frames = 0;
        bool whole = false;
        engine::Rect area;
    };
    Drawn secondsPass(int seconds) {
        Director* director = Director::getInstance();
        Drawn drawn;
        for (int frame = 1; frame <= seconds * 60; ++frame) {
            if (frame % 60 == 0)
                engine::Device::setClockOverride(++now_);
            canvas_->fitTo(*director);
            const std::uint64_t before = director->getDrawnFrames();
            step(1);
            if (director->getDrawnFrames() == before)
                continue;
            ++drawn.frames;
            drawn.whole = drawn.whole || director->getLastDamage().full;
            for (const engine::Rect& r : director->getLastDamage().rects)
                drawn.area = drawn.area.isEmpty() ? r : drawn.area.unionWithRect(r);
        }
        return drawn;
    }
    // Lets what slides in settle, then stops every action.
    void standStill() {
        secondsPass(3);
        Director::getInstance()->getActionManager()->pauseAllTargets();
    }
    // A record of a player who has been through the first levels and keeps every life.
    static Record settledPlayer() {
        Record record;
        record.currentLevel = 4;
        record.playTimes = 12;
        record.stars = {{1, 3}, {2, 2}, {3, 3}};
        return record;
    }

    std::unique_ptr<Canvas> canvas_;
    long now_ = 0;
};

TEST_F(IdleScreenTest, AStandingScreenDrawsNothingUntilSomethingOnItChanges) {
    // The map, and the map with a level's info slid in over it: standing, then a page turned
    // (the info closed first).
    for (const bool info : {false, true}) {
        SCOPED_TRACE(info ? "the map's level info" : "the map");
        openWatched(settledPlayer());
        if (info) {
            tapLevel(4);
            ASSERT_TRUE(infoShown());
        }
        standStill();
        EXPECT_EQ(secondsPass(10).frames, 0u);
        if (info) {
            pressKey(engine::KeyCode::Escape);
            EXPECT_GT(secondsPass(1).frames, 10u) << "the info slides away";
            ASSERT_FALSE(infoShown());
        }
        engine::Node* next = mapNode("Panel_root/Panel_popup/Button_next");
        ASSERT_NE(next, nullptr);
        tapNode(next);
        EXPECT_GT(secondsPass(1).frames, 10u) << "the page turns";
        secondsPass(2);
        EXPECT_EQ(secondsPass(10).frames, 0u);
    }
}

// A life missing, its clock counts down on the map: each second it is drawn, only where it
// shows, and nothing else.
TEST_F(IdleScreenTest, TheLifeClockIsDrawnOnceASecondAndOnlyWhereItShows) {
    Record record = settledPlayer();
    record.lives = 4;
    record.lastGetLifeTime = kStart;
    openWatched(record);
    standStill();
    const Drawn drawn = secondsPass(10);
    EXPECT_GE(drawn.frames, 10u) << "every second's new time is drawn";
    EXPECT_LE(drawn.frames, 10u * engine::SdlTextureCache::kFramesBeforeMaking)
        << "a new time is drawn again only until its looks have pictures of their own";
    EXPECT_FALSE(drawn.whole);
    engine::Node* clock = mapNode("Panel_root/Panel_popup/Panel_coin/Panel_life/Label_lifetimer");
    ASSERT_NE(clock, nullptr);
    // Inside the life display (the times, centred, are not all as wide).
    const engine::Rect life = clock->getParent()->getDrawnBounds();
    EXPECT_FALSE(drawn.area.isEmpty());
    EXPECT_EQ(drawn.area.intersection(life), drawn.area)
        << "drawn " << drawn.area.size.width << " x " << drawn.area.size.height << " at ("
        << drawn.area.getMinX() << ", " << drawn.area.getMinY() << "), the life display "
        << life.size.width << " x " << life.size.height << " at (" << life.getMinX() << ", "
        << life.getMinY() << ")";
}

INSTANTIATE_TEST_SUITE_P(Screens, DamageDrawTest,
                         ::testing::Combine(::testing::ValuesIn(kRuns), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<DrawCase>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_pictures" : "_bySdl");
                         });

}  // namespace
