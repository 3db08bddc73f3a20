/*
 * Drives the headless runner from launch to exit code and checks what an application observes on
 * the way. A recording application builds one scene at launch whose listener and scheduled
 * callback note touches, frame numbers and time steps in its own vectors, which are read once the
 * run returns. The tests cover scripted touches, screenshots with their failure code, and runs cut
 * short or never stepped. All of them share the director singleton, so it is reset before each run
 * and its animation is switched back on after the test that stops it.
 */
#include "engine/backend/HeadlessRunner.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/EngineHarness.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/schedule/Scheduler.h"

namespace {

using Touch = engine::RunScript::ScriptedTouch;

using engine::TouchPhase;

// One touch as the listener got it; frame counts from 1, like the frames in the script, so the two
// can be compared directly.
struct SeenTouch {
    std::uint64_t frame;
    TouchPhase phase;
    engine::Vec2 point;
};

// An application whose first scene records every touch with the frame it arrived in.
class RecordingApp : public engine::Application {
public:
    // Sets the design size before the scene is created and starts the scene last, once its
    // listener and callback are attached. The derived applications call this first and then add
    // their own behaviour.
    bool applicationDidFinishLaunching() override {
        hooks.push_back("launch");
        // As a game does at launch: the design its scenes are laid out for.
        engine::Director::getInstance()->getView()->setDesignResolutionSize(
            640, 1136, engine::ResolutionPolicy::FIXED_HEIGHT);
        viewAtLaunch = engine::Director::getInstance()->getView();
        auto* scene = engine::Scene::create();
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // Builds one callback for each phase. The phase is captured by value because the callback
        // runs long after this call has returned, while the captured this means the application
        // must outlive the run.
        auto record = [this](TouchPhase phase) {
            return [this, phase](engine::Touch* t, engine::Event*) {
                // The director counts the frames finished before this one.
                touches.push_back({engine::Director::getInstance()->getTotalFrames() + 1, phase,
                                   t->getLocation()});
            };
        };
        // The recorder returns nothing but this callback has to return a bool, hence the wrapper.
        // True claims the touch, so that its moves and its end reach the listener too.
        listener->onTouchBegan = [this, record](engine::Touch* t, engine::Event* e) {
            record(TouchPhase::Began)(t, e);
            return true;
        };
        listener->onTouchMoved = record(TouchPhase::Moved);
        listener->onTouchEnded = record(TouchPhase::Ended);
        engine::Director::getInstance()
            ->getEventDispatcher()
            ->addEventListenerWithSceneGraphPriority(listener, scene);
        // Adds one entry for each frame in which the scene is stepped, so the size of dts is the
        // number of stepped frames.
        scene->schedule([this](float dt) { dts.push_back(dt); }, "count");
        engine::Director::getInstance()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { hooks.push_back("background"); }
    void applicationWillEnterForeground() override { hooks.push_back("foreground"); }

    std::vector<std::string> hooks;
    std::vector<SeenTouch> touches;
    std::vector<float> dts;
    // Kept from launch so that a test can check which view the runner had already set up by then.
    engine::View* viewAtLaunch = nullptr;
};

class HeadlessRunnerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Director::getInstance()->reset();  // no view: the runner brings its own
    }
};

TEST_F(HeadlessRunnerTest, StepsVirtualFramesAndDeliversScriptedTouchesInTheirFrame) {
    engine::RunScript script;
    script.frames = 30;
    // Two touches share frame 3 to check that touches in the same frame arrive in script order.
    script.touches = {
        Touch::at(3, TouchPhase::Began, {100, 200}), Touch::at(3, TouchPhase::Moved, {110, 210}),
        Touch::at(7, TouchPhase::Moved, {150, 260}), Touch::at(12, TouchPhase::Ended, {150, 260}),
        Touch::at(40, TouchPhase::Began, {1, 1})};  // after the last frame: never sent
    RecordingApp app;
    EXPECT_EQ(engine::HeadlessRunner::run(app, script), 0);

    ASSERT_NE(app.viewAtLaunch, nullptr);
    EXPECT_TRUE(app.viewAtLaunch->isHeadless());
    EXPECT_EQ(app.hooks, std::vector<std::string>{"launch"});
    EXPECT_EQ(engine::Director::getInstance()->getTotalFrames(), 30u);
    ASSERT_EQ(app.dts.size(), 30u);
    // The step is a fixed sixtieth of a second, independent of how long the run really takes.
    for (float dt : app.dts) EXPECT_FLOAT_EQ(dt, 1.0f / 60.0f);

    const SeenTouch want[] = {{3, TouchPhase::Began, {100, 200}},
                              {3, TouchPhase::Moved, {110, 210}},
                              {7, TouchPhase::Moved, {150, 260}},
                              {12, TouchPhase::Ended, {150, 260}}};
    // Must stop the test on a mismatch, as the loop below indexes both lists by the same count.
    ASSERT_EQ(app.touches.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(app.touches[i].frame, want[i].frame) << i;
        EXPECT_EQ(app.touches[i].phase, want[i].phase) << i;
        EXPECT_EQ(app.touches[i].point, want[i].point) << i;
    }
}

TEST_F(HeadlessRunnerTest, TakesScreenshotsAtTheirFramesAndReportsFailures) {
    const auto dir = std::filesystem::path(BUBBLE_BINARY_DIR) / "test-tmp" / "headless-runner";
    // Clears pictures left by an earlier run, which could otherwise pass for new ones.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::RunScript script;
    script.frames = 5;
    // Frames 1 and 5 are the two ends of a five-frame run, so both limits are shown to be
    // inclusive.
    script.screenshots = {{1, (dir / "first.png").string()}, {5, (dir / "last.png").string()}};
    RecordingApp app;
    EXPECT_EQ(engine::HeadlessRunner::run(app, script), 0);
    for (const char* name : {"first.png", "last.png"}) {
        SDL_Surface* png = IMG_Load((dir / name).string().c_str());
        ASSERT_NE(png, nullptr) << name;
        // The picture has the design size set at launch, 640 by 1136.
        EXPECT_EQ(png->w, 640);
        EXPECT_EQ(png->h, 1136);
        SDL_FreeSurface(png);
    }

    engine::Director::getInstance()->reset();
    // This folder is never created, so the picture cannot be written; the script still asks for 5
    // frames.
    script.screenshots = {{2, (dir / "missing-folder" / "x.png").string()}};
    RecordingApp again;
    EXPECT_EQ(engine::HeadlessRunner::run(again, script), 1);
    EXPECT_EQ(again.dts.size(), 5u);  // the run goes on to its last frame
}

TEST_F(HeadlessRunnerTest, StopsWhenTheGameEndsOrTheLoopIsStopped) {
    engine::RunScript script;
    script.frames = 0;  // until the director ends
    // Ends the director from inside a scheduled callback: ticks goes 1, 2, 3, and the fourth call
    // ends the run. A count of exactly 4 afterwards shows that nothing was stepped after that.
    struct EndingApp : RecordingApp {
        bool applicationDidFinishLaunching() override {
            RecordingApp::applicationDidFinishLaunching();
            engine::Director::getInstance()->getScheduler()->schedule(
                [this](float) {
                    if (++ticks == 4)
                        engine::Director::getInstance()->end();
                },
                &anchor(), 0.0f, false, "end");
            return true;
        }
        // Creates the scheduling target on first use, and the RefPtr keeps it alive for as long as
        // the application, so the scheduler's target stays valid during the run.
        engine::Ref& anchor() {
            if (!node)
                node = engine::Node::create();
            return *node;
        }
        int ticks = 0;
        engine::RefPtr<engine::Node> node;
    } ending;
    EXPECT_EQ(engine::HeadlessRunner::run(ending, script), 0);
    EXPECT_EQ(ending.ticks, 4);

    // A stopped frame loop counts frames without stepping them.
    engine::Director::getInstance()->reset();
    // Stops the loop during launch, before any frame, so the run must finish by the runner's own
    // count of 10 while dts stays empty and the director's total stays 0.
    struct StoppedApp : RecordingApp {
        bool applicationDidFinishLaunching() override {
            RecordingApp::applicationDidFinishLaunching();
            engine::Director::getInstance()->stopAnimation();
            return true;
        }
    } stopped;
    script.frames = 10;
    EXPECT_EQ(engine::HeadlessRunner::run(stopped, script), 0);
    EXPECT_TRUE(stopped.dts.empty());
    EXPECT_EQ(engine::Director::getInstance()->getTotalFrames(), 0u);
    // The director outlives this test, so the stopped state is undone here rather than left for
    // later tests.
    engine::Director::getInstance()->startAnimation();
}

}  // namespace
