/*
 * Drives the director frame by frame and checks what happened from a shared journal. Scenes and
 * nodes made here write their enter, exit, draw and death into it, and the tests compare the lines
 * with the expected order. Scene changes are asked for first and take effect in a later step, so
 * most checks come in pairs around that step. Further tests cover the view's scaling, the state
 * after a reset and the frame count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineHarness.h"
#include "engine/RecordingRenderer.h"
#include "engine/action/Actions.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"

using engine::Director;
using engine::Size;
using engine::Vec2;

namespace {

// Points at the running test's events and is null between tests. It is a global because hooks and
// captureless lambdas have no other way to the fixture.
std::vector<std::string>* journal = nullptr;

// A scene that writes its hooks into the journal.
class JournalScene : public engine::Scene {
public:
    // The scene comes back autoreleased: the director or a RefPtr must hold it before the frame
    // ends, or it is destroyed.
    static JournalScene* create(const std::string& name) {
        auto* scene = engine::initAndAutorelease(new JournalScene());
        if (scene)
            scene->setName(name);
        return scene;
    }
    // The entry is written after the base class has entered, and in onExit before the base class
    // leaves, so both lines are written while the scene is running.
    void onEnter() override {
        engine::Scene::onEnter();
        journal->push_back(getName() + " enter");
    }
    void onExit() override {
        journal->push_back(getName() + " exit");
        engine::Scene::onExit();
    }
};

// A node whose draw is journalled, and which dies loudly.
class Marker : public engine::Node {
public:
    static Marker* create(const std::string& name) {
        auto* node = engine::initAndAutorelease(new Marker());
        if (node)
            node->setName(name);
        return node;
    }
    void draw(engine::Renderer&, const engine::AffineTransform&, std::uint8_t) override {
        journal->push_back(getName() + " draw");
    }

protected:
    // May run after the fixture has let go of the journal, hence the null check. Being protected,
    // it keeps code outside the class from deleting a marker directly; release goes through the
    // reference count.
    ~Marker() override {
        if (journal)
            journal->push_back(getName() + " dies");
    }
};

class DirectorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        journal = &events;
    }
    // The base class is torn down first, while the journal still points at a live vector, since
    // scenes and nodes let go there may still write to it. The pointer is cleared before events is
    // destroyed.
    void TearDown() override {
        EngineTest::TearDown();
        journal = nullptr;
    }
    std::vector<std::string> events;
};

TEST_F(DirectorTest, OneFrameRunsItsPhasesInOrder) {
    Director* director = Director::getInstance();
    harness::RecordingRenderer renderer;
    director->setRenderer(&renderer);
    auto* first = JournalScene::create("first");
    runScene(first);

    // Everything is attached to the second scene before it runs, which shows that its listener,
    // callback and action already work in the frame that brings it in.
    auto* second = JournalScene::create("second");
    second->addChild(Marker::create("marker"));
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) {
        journal->push_back("touch");
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, second);
    second->schedule([](float) { journal->push_back("callback"); }, "cb");
    second->runAction(engine::CallFunc::create([] { journal->push_back("action"); }));
    Marker::create("orphan");  // nobody keeps it: it dies when the frame ends

    // Drops the first scene's enter line, so the list below covers one frame.
    events.clear();
    director->replaceScene(second);
    // The touch waits in a queue until the step. It therefore reaches the second scene's listener,
    // although the first scene is still running at this point.
    touchBegan(Vec2(10, 10));
    step();
    // The order is scene swap, input, scheduled callbacks, actions, drawing, and last the release
    // of autoreleased objects. Moving a phase changes this list: with input before the swap, for
    // instance, the touch could not follow "second enter".
    EXPECT_EQ(events, (std::vector<std::string>{"first exit", "second enter", "touch", "callback",
                                                "action", "marker draw", "orphan dies"}));
}

TEST_F(DirectorTest, ReplaceSceneTakesEffectAtTheNextFrame) {
    Director* director = Director::getInstance();
    auto* first = JournalScene::create("first");
    runScene(first);
    engine::RefPtr<engine::Scene> keepFirst(first);  // the director lets go of it at the swap
    auto* second = JournalScene::create("second");
    director->replaceScene(second);
    EXPECT_EQ(director->getRunningScene(), first) << "nothing changes before the next frame";
    EXPECT_TRUE(first->isRunning());
    EXPECT_FALSE(second->isRunning());

    // A callback of the old scene never runs in the frame of the swap.
    int oldCalls = 0;
    first->schedule([&](float) { ++oldCalls; }, "old");
    step();
    EXPECT_EQ(director->getRunningScene(), second);
    EXPECT_EQ(oldCalls, 0);
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(second->isRunning());
}

TEST_F(DirectorTest, SceneReplacedTwiceBeforeAFrameShowsTheLast) {
    Director* director = Director::getInstance();
    runScene(JournalScene::create("first"));
    director->replaceScene(JournalScene::create("skipped"));
    director->replaceScene(JournalScene::create("last"));
    step();
    EXPECT_EQ(director->getRunningScene()->getName(), "last");
    // The replaced request leaves neither an enter nor an exit line, so that scene was dropped
    // without having run.
    for (const std::string& e : events) EXPECT_EQ(e.find("skipped"), std::string::npos) << e;
}

TEST_F(DirectorTest, NotificationNodeIsDrawnAboveTheSceneAndRuns) {
    Director* director = Director::getInstance();
    harness::RecordingRenderer renderer;
    director->setRenderer(&renderer);
    auto* scene = JournalScene::create("scene");
    scene->addChild(Marker::create("in scene"));
    runScene(scene);
    Marker* overlay = Marker::create("overlay");
    director->setNotificationNode(overlay);
    // The overlay runs as soon as it is set, without waiting for a step and without being a child
    // of the scene.
    EXPECT_TRUE(overlay->isRunning());
    events.clear();
    step();
    EXPECT_EQ(events, (std::vector<std::string>{"in scene draw", "overlay draw"}));
    // The step has already released the pool's hold on the overlay, so the director's was the last
    // and the node dies within this call.
    director->setNotificationNode(nullptr);
    EXPECT_EQ(events.back(), "overlay dies");
}

// The frame is in window pixels, the visible size in design units, and the scale is pixels for one
// design unit.
struct ViewCase {
    float frameW, frameH;
    Size visible;
    float scale;
};

class DirectorViewTest : public EngineTest, public ::testing::WithParamInterface<ViewCase> {};

// Under FIXED_HEIGHT the scale is the frame height divided by 1136, and the visible width is the
// frame width divided by that scale. A 768 by 1024 frame gives 1024 / 1136, about 0.901, and a
// width of 768 * 1136 / 1024 = 852.
TEST_P(DirectorViewTest, FixedHeightKeepsTheDesignHeight) {
    const ViewCase& c = GetParam();
    auto* view = engine::View::create();
    view->setFrameSize(c.frameW, c.frameH);
    view->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::FIXED_HEIGHT);
    Director::getInstance()->setView(view);
    EXPECT_EQ(Director::getInstance()->getVisibleSize(), c.visible);
    EXPECT_EQ(Director::getInstance()->getVisibleOrigin(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(view->getScaleFactor(), c.scale);
    EXPECT_TRUE(view->isHeadless());
}

INSTANTIATE_TEST_SUITE_P(Frames, DirectorViewTest,
                         ::testing::Values(ViewCase{640, 1136, {640, 1136}, 1},
                                           ViewCase{320, 568, {640, 1136}, 0.5f},
                                           ViewCase{768, 1024, {852, 1136}, 1024.0f / 1136},
                                           ViewCase{1136, 1136, {1136, 1136}, 1}));

TEST_F(DirectorTest, DefaultsWithoutAViewAndAfterReset) {
    Director* director = Director::getInstance();
    director->setView(nullptr);
    // No view, so no design size either: nothing to show.
    EXPECT_EQ(director->getVisibleSize(), Size());
    // Moves the director away from its defaults first, so that the reset below has something to
    // undo. Running a scene afterwards neither restarts the animation nor takes back the ending.
    director->stopAnimation();
    director->end();
    director->setAnimationInterval(1.0 / 30);
    runScene(JournalScene::create("s"));
    EXPECT_FALSE(director->isAnimating());
    EXPECT_TRUE(director->isEnding());
    director->reset();
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_TRUE(director->isAnimating());
    EXPECT_FALSE(director->isEnding());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(director->getTotalFrames(), 0u);
    EXPECT_EQ(engine::AutoreleasePool::getInstance().size(), 0u);
}

TEST_F(DirectorTest, CountsFrames) {
    // The exact count also relies on the fixture handing over a director whose frame count is
    // zero.
    step(5);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 5u);
}

}  // namespace
