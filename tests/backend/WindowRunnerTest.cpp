#include "engine/backend/WindowRunner.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "engine/EngineHarness.h"
#include "engine/backend/SdlTextureCache.h"
#include "engine/backend/SdlWindowView.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/schedule/Scheduler.h"

namespace {

using Touch = engine::RunScript::ScriptedTouch;

using engine::TouchPhase;

// A windowed application (SDL's dummy video driver gives it a window without a display) whose
// scene pushes SDL events as if the player did things, frame by frame.
class ScriptedWindowApp : public engine::Application {
public:
    struct Seen {
        std::string what;
        int frame;  // frames stepped before it
        engine::Vec2 point;
    };

    bool applicationDidFinishLaunching() override {
        auto* director = engine::Director::getInstance();
        view = engine::SdlWindowView::create("BUBBLE", 320, 568);
        if (!view)
            return false;
        director->setView(view);
        view->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::FIXED_HEIGHT);
        auto* scene = engine::Scene::create();
        // The left half of the design in green, to see what the window shows.
        SDL_Surface* green = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(green, nullptr, SDL_MapRGBA(green->format, 0, 255, 0, 255));
        auto* half =
            engine::Sprite::createWithTexture(engine::Texture::createFromSurface(green, "g"));
        half->setScale(80.0f, 284.0f);
        half->setPosition(160, 568);
        scene->addChild(half);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            seen.push_back({"began", frames, t->getLocation()});
            return true;
        };
        listener->onTouchMoved = [this](engine::Touch* t, engine::Event*) {
            seen.push_back({"moved", frames, t->getLocation()});
        };
        listener->onTouchEnded = [this](engine::Touch* t, engine::Event*) {
            seen.push_back({"ended", frames, t->getLocation()});
        };
        listener->onTouchCancelled = [this](engine::Touch* t, engine::Event*) {
            seen.push_back({"cancelled", frames, t->getLocation()});
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
        scene->schedule([this](float) { onFrame(++frames); }, "script");
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {
        seen.push_back({"background", frames, {}});
        engine::Director::getInstance()->stopAnimation();
        // Coming back is the next thing the player does.
        window(SDL_WINDOWEVENT_RESTORED);
    }
    void applicationWillEnterForeground() override {
        seen.push_back({"foreground", frames, {}});
        engine::Director::getInstance()->startAnimation();
    }

    void onFrame(int frame) {
        if (!playerActs)
            return;
        switch (frame) {
            case 2:
                mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 80, 142);
                break;
            case 3:
                motion(100, 200);
                break;
            case 4:
                mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 160, 284);
                break;
            case 5:
                mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10);
                break;  // not a touch
            case 6:
                motion(20, 20);
                break;  // no button held: not a move
            case 7:
                mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 568);
                break;
            case 8:
                window(SDL_WINDOWEVENT_MINIMIZED);
                break;  // while the finger is down
            case 9:
                visibleBefore = engine::Director::getInstance()->getVisibleSize();
                SDL_SetWindowSize(view->getWindow(), 640, 568);  // twice as wide as high
                break;
            case 10:
                visibleAfter = engine::Director::getInstance()->getVisibleSize();
                window(SDL_WINDOWEVENT_CLOSE);
                break;
            default:
                break;
        }
    }

    void mouse(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = view->getWindowId();
        e.button.button = button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    void motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = view->getWindowId();
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    void window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = view->getWindowId();
        e.window.event = what;
        SDL_PushEvent(&e);
    }

    bool playerActs = true;
    engine::SdlWindowView* view = nullptr;
    std::vector<Seen> seen;
    int frames = 0;
    engine::Size visibleBefore, visibleAfter;
};

class WindowRunnerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Director::getInstance()->reset();
        // SDL's dummy driver: windows without a display, drawn in software into the window
        // surface, whatever display the test runs under.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << SDL_GetError();
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        EngineTest::TearDown();
    }
};

TEST_F(WindowRunnerTest, MouseIsTheTouchAndMinimisingPausesUntilRestored) {
    ScriptedWindowApp app;
    EXPECT_EQ(engine::WindowRunner::run(app, engine::RunScript{}), 0);
    ASSERT_NE(app.view, nullptr);

    // A 320 x 568 window shows the 1136-point design height: 2 points a pixel, y up.
    struct Want {
        const char* what;
        int frame;
        engine::Vec2 point;
    };
    const Want want[] = {
        {"began", 2, {160, 852}}, {"moved", 3, {200, 736}}, {"ended", 4, {320, 568}},
        {"began", 7, {0, 0}},     {"background", 8, {}},    {"foreground", 8, {}},
        {"cancelled", 8, {}},
    };
    ASSERT_EQ(app.seen.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(app.seen[i].what, want[i].what) << i;
        EXPECT_EQ(app.seen[i].frame, want[i].frame) << i << " " << want[i].what;
        if (app.seen[i].what != "background" && app.seen[i].what != "foreground" &&
            app.seen[i].what != "cancelled") {
            EXPECT_NEAR(app.seen[i].point.x, want[i].point.x, 0.01f) << i;
            EXPECT_NEAR(app.seen[i].point.y, want[i].point.y, 0.01f) << i;
        }
    }
    // Closed during frame 10's events: frame 10 was the last one stepped.
    EXPECT_EQ(app.frames, 10);
    // The window shows the whole design whatever its shape.
    EXPECT_EQ(app.visibleBefore, engine::Size(640, 1136));
    EXPECT_EQ(app.visibleAfter, engine::Size(640, 1136));
    // The window shows the last frame drawn, in the middle with black bars beside it: the green
    // design half on the second quarter now.
    SDL_Surface* shown = SDL_GetWindowSurface(app.view->getWindow());
    ASSERT_NE(shown, nullptr);
    auto colourAt = [shown](int x, int y) {
        Uint32 pixel = 0;
        const auto* row = static_cast<const Uint8*>(shown->pixels) + y * shown->pitch;
        std::memcpy(&pixel, row + x * shown->format->BytesPerPixel, shown->format->BytesPerPixel);
        Uint8 r, g, b;
        SDL_GetRGB(pixel, shown->format, &r, &g, &b);
        return std::array<int, 3>{r, g, b};
    };
    EXPECT_EQ(colourAt(80, 284), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(colourAt(240, 284), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(colourAt(400, 284), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(colourAt(560, 284), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(engine::Director::getInstance()->getRenderer(), nullptr);
}

TEST_F(WindowRunnerTest, StopsAfterTheScriptedFramesAndPlaysTheScript) {
    ScriptedWindowApp app;
    app.playerActs = false;
    engine::RunScript script;
    script.frames = 6;
    script.touches = {Touch::at(3, TouchPhase::Began, {10, 20}),
                      Touch::at(5, TouchPhase::Ended, {30, 40})};
    EXPECT_EQ(engine::WindowRunner::run(app, script), 0);
    EXPECT_EQ(app.frames, 6);
    std::vector<std::string> scripted;
    for (const auto& s : app.seen) {
        if (s.point == engine::Vec2(10, 20) || s.point == engine::Vec2(30, 40)) {
            scripted.push_back(s.what + "@" + std::to_string(s.frame + 1));
        }
    }
    // The touch is seen during its frame, before that frame's callbacks count it.
    EXPECT_EQ(scripted, (std::vector<std::string>{"began@3", "ended@5"}));
}

TEST_F(WindowRunnerTest, NoWindowMeansNoRun) {
    struct Windowless : engine::Application {
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
    } app;
    EXPECT_EQ(engine::WindowRunner::run(app, engine::RunScript{}), 1);
}

// A still scene in a window: after its first frame nothing changes, so nothing is drawn until
// the window is exposed (uncovered), which draws one frame.
TEST_F(WindowRunnerTest, AStillWindowDrawsOnlyWhenExposed) {
    struct StillApp : ScriptedWindowApp {
        bool applicationDidFinishLaunching() override {
            playerActs = false;
            if (!ScriptedWindowApp::applicationDidFinishLaunching())
                return false;
            engine::Director* director = engine::Director::getInstance();
            director->getScheduler()->schedule(
                [this, director](float) {
                    drawnBefore.push_back(director->getDrawnFrames());
                    if (drawnBefore.size() == 15)
                        window(SDL_WINDOWEVENT_EXPOSED);
                },
                nullptr, 0.0f, false, "watch");
            return true;
        }
        std::vector<std::uint64_t> drawnBefore;  // frames drawn before each frame's draw
    } app;
    engine::RunScript script;
    script.frames = 20;
    ASSERT_EQ(engine::WindowRunner::run(app, script), 0);
    const std::uint64_t drawn = engine::Director::getInstance()->getDrawnFrames();
    ASSERT_EQ(app.drawnBefore.size(), 20u);
    std::vector<int> drew;  // the frames that drew
    for (std::size_t i = 0; i < app.drawnBefore.size(); ++i) {
        const std::uint64_t after = i + 1 < app.drawnBefore.size() ? app.drawnBefore[i + 1] : drawn;
        if (after > app.drawnBefore[i])
            drew.push_back(static_cast<int>(i) + 1);
    }
    // Frame 1 shows the scene, and the frames after it draw the stretched sprite again until
    // its look has a picture of its own (and once with it); then nothing draws until the expose
    // pushed during frame 15, handled before frame 16.
    ASSERT_GE(drew.size(), 2u);
    std::vector<int> expected;
    for (std::size_t i = 0; i + 1 < drew.size(); ++i) expected.push_back(static_cast<int>(i) + 1);
    expected.push_back(16);
    EXPECT_EQ(drew, expected);
    EXPECT_LE(drew.size(), engine::SdlTextureCache::kFramesBeforeMaking + 2u);
}

}  // namespace
