/*
 * Plays layout timelines on nodes in a running scene and compares position, opacity, visibility,
 * rotation, scale and sprite frames at chosen frames. A timeline is created from a file or from
 * JSON text, attached to a node with runAction(), told which frame to start from, and then moved
 * on with step(), one frame per step in these tests. Its tracks find their nodes by name below the
 * node it runs on. Log lines are collected in the fixture so that tests of failed creation can see
 * that something was reported.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "engine/EngineHarness.h"
#include "engine/core/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/Timeline.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/SpriteFrame.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/resource/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"

using engine::Node;
using engine::Timeline;
using engine::Vec2;

namespace {

// The example layout running in a scene. Its first timeline (60 frames) moves Node_box from
// (0, 0) to (120, 60), fades it out by frame 30 and in again by 60, hides it at 30, and turns
// Node_spin from 0 to 90 degrees easing in; the second (20 frames) scales Node_spin to (2, 3)
// at frame 10 and back to 1 at 20.
class TimelineTest : public EngineTest {
protected:
    // The order matters: the base fixture comes first, the search path must be known before the
    // layout is loaded by name, and the nodes can be looked up once the layout exists. A failed
    // assertion here keeps the test body from running.
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileUtils::getInstance().addSearchPath(BUBBLE_BINARY_DIR "/res");
        engine::setLogSink([this](const std::string& line) { logs.push_back(line); });
        scene = engine::Scene::create();
        root = engine::LayoutReader::createNode("Example.csb");
        scene->addChild(root);
        runScene(scene);
        box = findNode(root, "Panel_root/Panel_popup/Node_box");
        spin = findNode(root, "Panel_root/Panel_popup/Node_spin");
        ASSERT_NE(box, nullptr);
        ASSERT_NE(spin, nullptr);
    }
    void TearDown() override {
        // The sink captures this fixture, so it is taken out before the fixture and its log vector
        // are destroyed.
        engine::setLogSink({});
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::TextureCache::getInstance().removeAll();
        engine::FileUtils::getInstance().resetForTests();
        EngineTest::TearDown();
    }

    // Attaches the timeline to the layout root but chooses no frame, so nothing moves until the
    // caller does. It uses EXPECT because ASSERT cannot be used in a function that returns a
    // value; callers check for null themselves.
    Timeline* run(int index) {
        Timeline* timeline = Timeline::create("Example.csb", index);
        EXPECT_NE(timeline, nullptr);
        if (timeline)
            root->runAction(timeline);
        return timeline;
    }

    engine::Scene* scene = nullptr;
    Node* root = nullptr;
    Node* box = nullptr;
    Node* spin = nullptr;
    std::vector<std::string> logs;
};

TEST_F(TimelineTest, PlaysOnceAndStopsOnTheLastFrame) {
    Timeline* timeline = run(0);
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getDuration(), 60);
    // Put far from any keyed position, so that the next check proves the goto itself placed the
    // node without waiting for a step.
    box->setPosition(500, 500);
    timeline->gotoFrameAndPlay(0);
    EXPECT_EQ(box->getPosition(), Vec2(0, 0));  // the first frame shows at once

    struct Expect {
        int frame;
        Vec2 position;
        int opacity;
        bool visible;
        float rotation;
    };
    // At frame 15 the move is 15/60 done, giving (30, 15). The fade is 15/30 done, giving 127.5,
    // rounded to 128. The rotation eases in by the square of its progress: 0.25 * 0.25 = 0.0625 of
    // 90 degrees. Visibility switches at its key and is not blended.
    const Expect expected[] = {
        {15, {30, 15}, 128, true, 90 * 0.0625f},
        {30, {60, 30}, 0, false, 90 * 0.25f},
        {45, {90, 45}, 128, false, 90 * 0.5625f},
        {60, {120, 60}, 255, false, 90},
    };
    int at = 0;
    for (const auto& e : expected) {
        SCOPED_TRACE(e.frame);
        // Frames in the table are absolute while step() is relative, so only the difference is
        // stepped.
        step(e.frame - at);
        at = e.frame;
        EXPECT_EQ(timeline->getCurrentFrame(), e.frame);
        EXPECT_NEAR(box->getPositionX(), e.position.x, 1e-3);
        EXPECT_NEAR(box->getPositionY(), e.position.y, 1e-3);
        EXPECT_EQ(box->getOpacity(), e.opacity);
        EXPECT_EQ(box->isVisible(), e.visible);
        EXPECT_NEAR(spin->getRotation(), e.rotation, 1e-3);
    }
    EXPECT_FALSE(timeline->isPlaying());
    // Further steps hold the last frame. The stopped timeline does not count as done and stays
    // among the root's running actions, which is what lets the code below play it again without
    // attaching it anew.
    step(30);
    EXPECT_EQ(timeline->getCurrentFrame(), 60);
    EXPECT_FALSE(timeline->isDone());
    EXPECT_EQ(root->getNumberOfRunningActions(), 1u);

    // It can be played again, from any frame.
    timeline->gotoFrameAndPlay(30);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_NEAR(box->getPositionX(), 60, 1e-3);
    step(15);
    EXPECT_NEAR(box->getPositionX(), 90, 1e-3);
}

TEST_F(TimelineTest, LoopGoesBackToItsStartFrame) {
    Timeline* timeline = run(1);
    ASSERT_NE(timeline, nullptr);
    timeline->gotoFrameAndPlay(0, true);
    struct Expect {
        int steps;
        int frame;
        float sx, sy;
    };
    // Steps add up from row to row. After 20 of them the 20-frame loop is back at frame 0, and 200
    // more are ten whole rounds, so frame 5 stays frame 5. There the scale is halfway from 1 to
    // (2, 3), which is (1.5, 2).
    const Expect expected[] = {
        {5, 5, 1.5f, 2}, {5, 10, 2, 3}, {10, 0, 1, 1}, {5, 5, 1.5f, 2}, {200, 5, 1.5f, 2},
    };
    for (const auto& e : expected) {
        step(e.steps);
        SCOPED_TRACE(e.frame);
        EXPECT_EQ(timeline->getCurrentFrame(), e.frame);
        EXPECT_NEAR(spin->getScaleX(), e.sx, 1e-3);
        EXPECT_NEAR(spin->getScaleY(), e.sy, 1e-3);
        EXPECT_TRUE(timeline->isPlaying());
    }

    // A loop started at 10 covers frames 10 to 20, so ten steps lead back to 10 and not to 0.
    timeline->gotoFrameAndPlay(10, true);
    step(10);
    EXPECT_EQ(timeline->getCurrentFrame(), 10);
    step(5);
    EXPECT_EQ(timeline->getCurrentFrame(), 15);
}

TEST_F(TimelineTest, PauseHoldsAndResumeGoesOn) {
    Timeline* timeline = run(0);
    ASSERT_NE(timeline, nullptr);
    timeline->gotoFrameAndPlay(0, true);
    step(10);
    timeline->pause();
    EXPECT_FALSE(timeline->isPlaying());
    step(20);
    EXPECT_EQ(timeline->getCurrentFrame(), 10);
    // The box moves 120 / 60 = 2 units a frame, so frame 10 puts it at 20 and the paused steps add
    // nothing.
    EXPECT_NEAR(box->getPositionX(), 20, 1e-3);
    timeline->resume();
    step(5);
    EXPECT_EQ(timeline->getCurrentFrame(), 15);
    EXPECT_NEAR(box->getPositionX(), 30, 1e-3);

    // Jumping while playing shows frame 45 at once, without a step, and then holds it.
    timeline->gotoFrameAndPause(45);
    EXPECT_NEAR(box->getPositionX(), 90, 1e-3);
    step(10);
    EXPECT_EQ(timeline->getCurrentFrame(), 45);
    EXPECT_FALSE(timeline->isPlaying());
}

TEST_F(TimelineTest, NothingMovesBeforeAFrameIsChosen) {
    Timeline* timeline = run(0);
    ASSERT_NE(timeline, nullptr);
    box->setPosition(500, 500);
    step(30);
    EXPECT_EQ(box->getPosition(), Vec2(500, 500));
    // Resuming is no substitute for choosing a frame: the box must still stay where it was put.
    timeline->resume();
    step(5);
    EXPECT_EQ(box->getPosition(), Vec2(500, 500));
}

TEST_F(TimelineTest, PlayedBeforeRunningShowsItsFrameWhenStarted) {
    Timeline* timeline = Timeline::create("Example.csb", 0);
    ASSERT_NE(timeline, nullptr);
    // There is no target yet, so the frame is only noted here; runAction() applies it before any
    // step.
    timeline->gotoFrameAndPlay(30);
    root->runAction(timeline);
    EXPECT_NEAR(box->getPositionX(), 60, 1e-3);
    step(30);
    EXPECT_NEAR(box->getPositionX(), 120, 1e-3);
}

TEST_F(TimelineTest, AbsentTimelinesAreNullAndLogged) {
    struct Case {
        const char* file;
        int index;
    };
    // The layout has timelines 0 and 1, so these are an index past the end, a negative one and a
    // file that does not exist.
    const Case cases[] = {{"Example.csb", 2}, {"Example.csb", -1}, {"Nowhere.csb", 0}};
    for (const auto& c : cases) {
        logs.clear();
        EXPECT_EQ(Timeline::create(c.file, c.index), nullptr) << c.file << " " << c.index;
        EXPECT_FALSE(logs.empty());
    }
    // A timeline without a length is refused as well. The log is cleared first so that lines from
    // the cases above cannot satisfy the check.
    logs.clear();
    EXPECT_EQ(Timeline::createFromString("{\"timelines\":[{\"fps\":60}]}", 0, "NoLength.csb"),
              nullptr);
    EXPECT_FALSE(logs.empty());
}

TEST_F(TimelineTest, AFrameRateBeyondFloatIsIgnored) {
    // 1e39 frames a second does not fit a float; taken as it is, the looping time would
    // become NaN and the current frame garbage.
    const std::string text = R"({"timelines": [{"fps": 1e39, "length": 10, "tracks": [
        {"node": "Node_box", "keys": [{"frame": 0, "rotation": 0}, {"frame": 10, "rotation": 90}]}
    ]}]})";
    // A separate small tree with its own Node_box. The scene also holds the layout's node of that
    // name, but the track must bind to the one below the timeline's target.
    Node* target = Node::create();
    Node* boxNode = Node::create();
    boxNode->setName("Node_box");
    target->addChild(boxNode);
    scene->addChild(target);
    Timeline* timeline = Timeline::createFromString(text, 0, "Fast.csb");
    ASSERT_NE(timeline, nullptr);
    target->runAction(timeline);
    timeline->gotoFrameAndPlay(0, true);
    step(5);
    // The rate falls back to 60, so five steps reach frame 5 of 10 and half of the 90 degrees.
    EXPECT_EQ(timeline->getTimeSpeedFps(), 60.0f);
    EXPECT_EQ(timeline->getCurrentFrame(), 5);
    EXPECT_NEAR(boxNode->getRotation(), 45, 1e-3);
}

TEST_F(TimelineTest, SpriteFramesSwitchAtTheirKeys) {
    engine::Texture* sheet = registerTestTexture("sheet.png", 64, 64);
    auto& frames = engine::SpriteFrameCache::getInstance();
    // Both frames are registered before the layout is built, since the text refers to them by
    // name.
    frames.addSpriteFrame(engine::SpriteFrame::create(sheet, engine::Rect(0, 0, 8, 8)), "a.png");
    frames.addSpriteFrame(engine::SpriteFrame::create(sheet, engine::Rect(8, 0, 8, 8)), "b.png");
    // One text serves as both layout and timeline source. The track for "Gone" names a node the
    // layout lacks, and the other tracks must play regardless.
    const std::string text = R"({
      "version": 1,
      "root": {"type": "Node", "name": "R", "children": [
        {"type": "Sprite", "name": "Dog", "frame": "a.png"},
        {"type": "Image", "name": "Icon", "image": "a.png"}
      ]},
      "timelines": [{"length": 20, "tracks": [
        {"node": "Dog", "keys": [{"frame": 0, "spriteFrame": "a.png"},
                                 {"frame": 10, "spriteFrame": "b.png"}]},
        {"node": "Icon", "keys": [{"frame": 5, "spriteFrame": "b.png"},
                                  {"frame": 15, "spriteFrame": "a.png"}]},
        {"node": "Gone", "keys": [{"frame": 0, "rotation": 10}]}
      ]}]
    })";
    Node* layout = engine::LayoutReader::createNodeFromString(text, "Frames.csb");
    scene->addChild(layout);
    // The casts rely on the types given in the text: "Sprite" makes a Sprite and "Image" an
    // ImageView.
    auto* dog = static_cast<engine::Sprite*>(findNode(layout, "Dog"));
    auto* icon = static_cast<engine::ui::ImageView*>(findNode(layout, "Icon"));
    Timeline* timeline = Timeline::createFromString(text, 0, "Frames.csb");
    ASSERT_NE(timeline, nullptr);
    layout->runAction(timeline);
    timeline->gotoFrameAndPlay(0);
    struct Expect {
        int frame;
        const char* dog;
        const char* icon;
    };
    // A frame stays until the next key and the last one stays to the end. Icon's first key is at
    // 5, yet it shows b.png at 4 already; Dog changes exactly at 10, not at 9.
    const Expect expected[] = {{4, "a.png", "b.png"},  {5, "a.png", "b.png"},
                               {9, "a.png", "b.png"},  {10, "b.png", "b.png"},
                               {15, "b.png", "a.png"}, {20, "b.png", "a.png"}};
    int at = 0;
    for (const auto& e : expected) {
        step(e.frame - at);
        at = e.frame;
        SCOPED_TRACE(e.frame);
        EXPECT_TRUE(dog->isFrameDisplayed(frames.getSpriteFrameByName(e.dog)));
        EXPECT_EQ(icon->getTextureName(), e.icon);
    }
    // Before its first key, the image shows the first key's frame.
    timeline->gotoFrameAndPause(0);
    EXPECT_EQ(icon->getTextureName(), "b.png");
}

}  // namespace
