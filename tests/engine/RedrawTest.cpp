// A frame draws only when the picture changed: every drawn property of every kind of node, every
// running animation and the director's own changes mark it; an idle frame draws nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "engine/EngineHarness.h"
#include "engine/action/Actions.h"
#include "engine/core/RefPtr.h"
#include "engine/layout/Timeline.h"
#include "engine/resource/SpriteFrame.h"
#include "engine/resource/TextureCache.h"
#include "engine/scene/BitmapLabel.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/View.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"

using engine::Director;
using engine::Node;
using engine::Vec2;
namespace ui = engine::ui;

namespace {

// Counts what the director draws into it: frames begun and quads.
class CountingRenderer : public RecordingRenderer {
public:
    // Counting frames apart from quads shows a drawn frame even when the scene is empty and
    // nothing else is recorded.
    void beginDrawing() override { ++frames; }
    int frames = 0;
};

// A scene holding one node of every kind, drawn into a counting renderer, left idle.
class RedrawTest : public EngineTest {
protected:
    // The textures are registered before the nodes that use them are made. A new scene has to be
    // drawn once, so one frame is stepped before the check that it is idle; without that settling,
    // the first change in a test could not be told from the scene's own first draw.
    void SetUp() override {
        EngineTest::SetUp();
        registerTestTexture("a.png", 8, 8);
        registerTestTexture("b.png", 8, 8);
        Director::getInstance()->setRenderer(&renderer);
        scene = engine::Scene::create();
        node = add(Node::create(), "Node");
        sprite = add(engine::Sprite::create("a.png"), "Sprite");
        label = add(engine::BitmapLabel::create(), "Label");
        text = add(ui::Text::create("hi", "", 20), "Text");
        button = add(ui::Button::create("a.png"), "Button");
        bar = add(ui::LoadingBar::create("a.png"), "Bar");
        panel = add(ui::Panel::create(), "Panel");
        image = add(ui::ImageView::create("a.png"), "Image");
        runScene(scene);
        step();
        ASSERT_TRUE(idle()) << "the scene settles";
    }
    void TearDown() override {
        // The renderer is a member of the fixture and the director holds only its address, so it
        // is taken away before the fixture is destroyed.
        Director::getInstance()->setRenderer(nullptr);
        engine::TextureCache::getInstance().removeAll();
        EngineTest::TearDown();
    }
    // Returns the child with its own type, so that SetUp can create, add and store a node in one
    // expression.
    template <typename T>
    T* add(T* child, const std::string& name) {
        scene->addChild(child, 0, name);
        return child;
    }
    // Steps one frame; true when it drew nothing.
    bool idle() {
        // Both numbers only grow during a test, so they are compared with their values before the
        // step. Each call advances the engine by one frame, which means that asking also uses up a
        // pending change: two calls in a row look at two different frames.
        const int before = renderer.frames;
        const std::size_t quads = renderer.calls.size();
        step();
        return renderer.frames == before && renderer.calls.size() == quads;
    }

public:
    // Public because the functions in a Change reach the nodes through a RedrawTest reference,
    // which protected access from a test's derived class does not allow.
    CountingRenderer renderer;
    engine::Scene* scene = nullptr;
    Node* node = nullptr;
    engine::Sprite* sprite = nullptr;
    engine::BitmapLabel* label = nullptr;
    ui::Text* text = nullptr;
    ui::Button* button = nullptr;
    ui::LoadingBar* bar = nullptr;
    ui::Panel* panel = nullptr;
    ui::ImageView* image = nullptr;
};

TEST_F(RedrawTest, AnIdleFrameDrawsNothing) {
    const std::uint64_t drawn = Director::getInstance()->getDrawnFrames();
    // Half a second of frames, so something that marks the picture only now and then has a chance
    // to show.
    for (int i = 0; i < 30; ++i) EXPECT_TRUE(idle());
    EXPECT_EQ(Director::getInstance()->getDrawnFrames(), drawn);
    EXPECT_FALSE(Director::getInstance()->needsDrawing());
    // The frame goes on without drawing: callbacks and touches still run.
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, "tick");
    EXPECT_TRUE(idle());
    EXPECT_TRUE(idle());
    EXPECT_EQ(ticks, 2);
}

// One change to the picture, with a label for failures. It takes the fixture as an argument, so a
// table of changes can be written without capturing the test.
struct Change {
    const char* what;
    std::function<void(RedrawTest&)> apply;
    bool sameAgain = true;  // applying it twice leaves the second time nothing to change
};

TEST_F(RedrawTest, EachDrawnPropertyOfOneNodeMarksTheFrame) {
    // Kept: the frames stepped before its case drain the autorelease pool.
    const engine::RefPtr<engine::SpriteFrame> frameB = engine::SpriteFrame::create(
        engine::TextureCache::getInstance().addImage("b.png"), engine::Rect(0, 0, 8, 8));
    // The cases run in this order on the same scene and their effects stay. The removal of
    // children needs the child added just before it, and the later changes to the node are made
    // while it is already invisible, yet must still mark the frame. A new case should set a value
    // that differs from what the earlier ones left behind.
    const std::vector<Change> changes = {
        {"position", [](RedrawTest& t) { t.node->setPosition(5, 6); }},
        {"anchor",
         [](RedrawTest& t) {
             t.node->setAnchorPoint({0.5f, 0.5f});
         }},
        {"content size",
         [](RedrawTest& t) {
             t.node->setContentSize({3, 4});
         }},
        {"scale", [](RedrawTest& t) { t.node->setScale(2); }},
        {"scale y", [](RedrawTest& t) { t.node->setScaleY(3); }},
        {"rotation", [](RedrawTest& t) { t.node->setRotation(30); }},
        {"visibility", [](RedrawTest& t) { t.node->setVisible(false); }},
        {"opacity", [](RedrawTest& t) { t.node->setOpacity(10); }},
        {"colour",
         [](RedrawTest& t) {
             t.node->setColor({1, 2, 3});
         }},
        {"z-order", [](RedrawTest& t) { t.node->setLocalZOrder(4); }},
        {"child added", [](RedrawTest& t) { t.node->addChild(Node::create()); }, false},
        {"child removed", [](RedrawTest& t) { t.node->removeAllChildren(); }},
        {"sprite frame", [frameB](RedrawTest& t) { t.sprite->setSpriteFrame(frameB.get()); }},
        {"sprite flipped", [](RedrawTest& t) { t.sprite->setFlippedX(true); }},
        {"label text", [](RedrawTest& t) { t.label->setString("12"); }},
        {"text", [](RedrawTest& t) { t.text->setString("ho"); }},
        {"text colour",
         [](RedrawTest& t) {
             t.text->setTextColor({9, 9, 9, 255});
         }},
        {"button pressed", [](RedrawTest& t) { t.button->setHighlighted(true); }},
        {"button dimmed", [](RedrawTest& t) { t.button->setBright(false); }},
        {"button disabled", [](RedrawTest& t) { t.button->setEnabled(false); }},
        {"button picture", [](RedrawTest& t) { t.button->loadTextureNormal("b.png"); }},
        {"button title", [](RedrawTest& t) { t.button->setTitleText("OK"); }},
        {"bar percent", [](RedrawTest& t) { t.bar->setPercent(40); }},
        {"bar direction",
         [](RedrawTest& t) { t.bar->setDirection(ui::LoadingBar::Direction::RIGHT); }},
        {"panel colour",
         [](RedrawTest& t) {
             t.panel->setBackGroundColor({4, 5, 6});
         }},
        {"panel picture", [](RedrawTest& t) { t.panel->setBackGroundImage("a.png"); }},
        {"panel clipping", [](RedrawTest& t) { t.panel->setClippingEnabled(true); }},
        {"image", [](RedrawTest& t) { t.image->loadTexture("b.png"); }},
        // Last: nothing holds the image once it has left.
        {"removed from the scene", [](RedrawTest& t) { t.image->removeFromParent(); }, false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply(*this);
        // Asked before any step, because the mark has to be there as soon as the property is set
        // and the next frame clears it.
        EXPECT_TRUE(Director::getInstance()->needsDrawing());
        EXPECT_FALSE(idle()) << "the frame after the change draws";
        EXPECT_TRUE(idle()) << "and the next one does not";
        // Setting what the node already shows changes nothing.
        if (change.sameAgain) {
            // A setter has to compare with the current value before marking. Adding a child is
            // left out because each call adds a new one, and so is the last removal, because the
            // image may be freed by then.
            change.apply(*this);
            EXPECT_TRUE(idle()) << "the same value again";
        }
    }
}

TEST_F(RedrawTest, AnimationsDrawWhileTheyChangeSomething) {
    node->runAction(engine::MoveBy::create(0.5f, Vec2(100, 0)));
    // 0.5 s is 30 frames of 1/60 s, and the move changes the position in each of them, including
    // the last.
    for (int frame = 0; frame < 30; ++frame) EXPECT_FALSE(idle()) << frame;
    EXPECT_TRUE(idle()) << "the move has ended";

    // A running action is not enough to mark a frame; it has to change something drawn.
    node->runAction(engine::DelayTime::create(0.5f));
    for (int frame = 0; frame < 30; ++frame) EXPECT_TRUE(idle()) << "waiting shows nothing new";

    // A timeline moving the node for 30 frames, played, then paused half way.
    auto* timeline = engine::Timeline::createFromString(
        R"({"version": 1, "root": {"type": "Node"}, "timelines": [{"length": 30, "tracks": [)"
        R"({"node": "", "keys": [{"frame": 0, "position": [0, 0]},)"
        R"({"frame": 30, "position": [60, 0]}]}]}]})",
        0, "test");
    ASSERT_NE(timeline, nullptr);
    // Running the timeline only attaches it to the node; it stays still until gotoFrameAndPlay
    // starts it.
    node->runAction(timeline);
    EXPECT_TRUE(idle()) << "nothing moves before it is played";
    // Without looping, the 30 frames are 15 before the pause and 15 after it, moving 60 / 30 = 2
    // units a frame. The pause must not lose or repeat a frame, or the second half would end early
    // or late.
    timeline->gotoFrameAndPlay(0, false);
    for (int frame = 0; frame < 15; ++frame) EXPECT_FALSE(idle()) << "playing " << frame;
    timeline->pause();
    EXPECT_TRUE(idle()) << "paused";
    timeline->resume();
    for (int frame = 0; frame < 15; ++frame) EXPECT_FALSE(idle()) << "playing on " << frame;
    for (int frame = 0; frame < 5; ++frame) EXPECT_TRUE(idle()) << "stopped on its last frame";

    auto* system = engine::ParticleSystem::create();
    system->setTotalParticles(3);
    system->setEmissionRate(30);
    system->setLife(0.2f);
    system->setDuration(0.1f);
    // Kept from starting by itself, so that the single frame drawn for adding the system can be
    // told apart from those drawn for its particles.
    system->setAutoStart(false);
    scene->addChild(system);
    EXPECT_FALSE(idle()) << "a system added";
    for (int frame = 0; frame < 30; ++frame) EXPECT_TRUE(idle()) << "a waiting system";
    system->resetSystem();
    // Counts the frames that were not idle. The births fall at about frames 2, 4 and 6 and a life
    // is 12 frames, so drawing runs from about frame 2 to 18. The limits leave a little room for
    // rounding at either end.
    int drawn = 0;
    for (int frame = 0; frame < 40; ++frame) drawn += idle() ? 0 : 1;
    // Births at 1/30, 2/30 and 3/30 s, lives of 0.2 s: drawn from the first birth to the last
    // death, about 16 frames.
    EXPECT_GE(drawn, 15);
    EXPECT_LE(drawn, 18);
    for (int frame = 0; frame < 30; ++frame) EXPECT_TRUE(idle()) << "all gone";
}

TEST_F(RedrawTest, TheDirectorsOwnChangesMarkTheFrame) {
    // The order matters: the overlay is cleared after the case that sets it, and replacing the
    // scene may free the nodes the fixture points to, so these changes go through the director
    // alone. The new scene is empty, so its draw shows in the frame count and not in quads.
    const std::vector<Change> changes = {
        {"scene replaced",
         [](RedrawTest&) { Director::getInstance()->replaceScene(engine::Scene::create()); }},
        {"overlay set",
         [](RedrawTest&) {
             Director::getInstance()->setNotificationNode(engine::Layer::create());
         }},
        {"overlay cleared",
         [](RedrawTest&) { Director::getInstance()->setNotificationNode(nullptr); }},
        {"window resized",
         [](RedrawTest&) { Director::getInstance()->getView()->setFrameSize(800, 1136); }},
        {"window exposed", [](RedrawTest&) { Director::getInstance()->setNeedsDrawing(); }},
        {"loop restarted", [](RedrawTest&) { Director::getInstance()->startAnimation(); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply(*this);
        // One frame draws for the change and the next does not, so a mark that was never cleared
        // would fail the second check. The same value is not applied again here: a request such as
        // setNeedsDrawing marks the frame however often it is made.
        EXPECT_FALSE(idle());
        EXPECT_TRUE(idle());
    }
}

TEST_F(RedrawTest, ScreenshotsDrawWhetherOrNotAnythingChanged) {
    // A separate renderer, so these calls do not add to the counts that idle compares. The scene
    // is already idle, which shows that drawScene does not wait for a mark, and the check
    // afterwards shows that it does not leave one.
    RecordingRenderer shot;
    Director::getInstance()->drawScene(shot);
    EXPECT_FALSE(shot.calls.empty());
    EXPECT_TRUE(idle()) << "and leave the window's state alone";
}

}  // namespace
