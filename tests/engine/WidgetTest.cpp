/*
 * Checks how touches become widget events: what a gesture reports, which states block a widget,
 * and what happens when widgets overlap, leave the tree, are scaled or rotated, or lie under a
 * modal panel. WidgetTouchTest::SetUp builds a running scene with one widget whose listener
 * appends to a shared vector, and the tests compare that vector as a whole, so order and number of
 * events both count. Touches are queued and reach the widgets during the next step, so a step
 * follows every queued touch. ModalWidgetTest adds a covering panel to the same tree and reuses
 * the same widget and vector.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/EngineHarness.h"
#include "engine/core/RefPtr.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Widget.h"

using engine::Vec2;
using engine::ui::Panel;
using engine::ui::Widget;
using Type = Widget::TouchEventType;

namespace {

// A 100 x 100 touch-enabled widget whose lower left corner is at (100, 100) in the world,
// inside a panel, inside a scene; every event it gets is recorded.
class WidgetTouchTest : public EngineTest {
protected:
    void SetUp() override {
        // Resets the director and installs the 640 x 1136 view, so it must come before the nodes
        // are made and the scene is run.
        EngineTest::SetUp();
        scene = engine::Scene::create();
        panel = Panel::create();
        panel->setContentSize({640, 1136});
        widget = Widget::create();
        // Size and position together cover 100 to 200 on both axes, which is what the touch points
        // in the tests are chosen against.
        widget->setContentSize({100, 100});
        widget->setPosition(100, 100);
        widget->setTouchEnabled(true);
        widget->addTouchEventListener([this](engine::Ref* sender, Type type) {
            EXPECT_EQ(sender, widget);
            events.push_back(type);
        });
        panel->addChild(widget);
        scene->addChild(panel);
        // Steps one frame as well, so the scene has entered before a test queues its first touch.
        runScene(scene);
    }

    // Plain pointers that hold no reference: the nodes live as long as the tree keeps them, so a
    // test that takes one out and still needs it must retain it first.
    engine::Scene* scene = nullptr;
    Panel* panel = nullptr;
    Widget* widget = nullptr;
    // Grows over the whole test; loops clear it before the part they compare.
    std::vector<Type> events;
};

// One gesture as data: the touches in order, a frame apart, and the exact events they must give.
// An empty list means that the widget hears nothing.
struct GestureCase {
    const char* name;
    std::vector<std::pair<engine::TouchPhase, Vec2>> touches;
    std::vector<Type> expected;
};

TEST_F(WidgetTouchTest, GesturesGiveTheirEvents) {
    using engine::TouchPhase;
    // The widget spans 100 to 200, so (300, 300) is outside and a release there cancels, while a
    // drag through (20, 20) that ends at (190, 190) still gives ENDED. (100, 200) and (200, 100)
    // are two of its corners, and (99, 150) misses the left edge by one, after which an end inside
    // gives nothing.
    const std::vector<GestureCase> cases = {
        {"tap inside",
         {{TouchPhase::Began, {150, 150}}, {TouchPhase::Ended, {150, 150}}},
         {Type::BEGAN, Type::ENDED}},
        {"release outside",
         {{TouchPhase::Began, {150, 150}},
          {TouchPhase::Moved, {300, 300}},
          {TouchPhase::Ended, {300, 300}}},
         {Type::BEGAN, Type::MOVED, Type::CANCELED}},
        {"out and back in",
         {{TouchPhase::Began, {110, 110}},
          {TouchPhase::Moved, {20, 20}},
          {TouchPhase::Moved, {190, 190}},
          {TouchPhase::Ended, {190, 190}}},
         {Type::BEGAN, Type::MOVED, Type::MOVED, Type::ENDED}},
        {"edges count as inside",
         {{TouchPhase::Began, {100, 200}}, {TouchPhase::Ended, {200, 100}}},
         {Type::BEGAN, Type::ENDED}},
        {"began outside", {{TouchPhase::Began, {99, 150}}, {TouchPhase::Ended, {150, 150}}}, {}},
        {"cancelled by the system",
         {{TouchPhase::Began, {150, 150}}, {TouchPhase::Cancelled, {150, 150}}},
         {Type::BEGAN, Type::CANCELED}},
    };
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The cases share one widget, so each gesture must finish with an end or a cancel, or its
    // touch would run on into the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        for (const auto& [phase, point] : c.touches) {
            dispatcher->queueTouch(phase, point);
            step();
        }
        EXPECT_EQ(events, c.expected);
        // However the gesture finished, no highlight may be left behind.
        EXPECT_FALSE(widget->isHighlighted());
    }
}

// The highlight follows the finger during a single touch: (400, 400) is outside and turns it off,
// (120, 180) is inside and turns it on again, and the release clears it.
TEST_F(WidgetTouchTest, HighlightedOnlyWhileHeldInside) {
    touchBegan({150, 150});
    step();
    EXPECT_TRUE(widget->isHighlighted());
    touchMoved({400, 400});
    step();
    EXPECT_FALSE(widget->isHighlighted());
    touchMoved({120, 180});
    step();
    EXPECT_TRUE(widget->isHighlighted());
    touchEnded({120, 180});
    step();
    EXPECT_FALSE(widget->isHighlighted());
}

// One way to block the widget, applied to the panel or to the widget itself. The test switches all
// five settings back on after each case, so a case that changes something else needs its undo
// added there.
struct BlockCase {
    const char* name;
    std::function<void(Panel*, Widget*)> change;
};

TEST_F(WidgetTouchTest, WidgetsBehindABlockerGetNothing) {
    const std::vector<BlockCase> cases = {
        {"disabled ancestor", [](Panel* p, Widget*) { p->setEnabled(false); }},
        {"invisible ancestor", [](Panel* p, Widget*) { p->setVisible(false); }},
        {"disabled itself", [](Panel*, Widget* w) { w->setEnabled(false); }},
        {"invisible itself", [](Panel*, Widget* w) { w->setVisible(false); }},
        {"touch switched off", [](Panel*, Widget* w) { w->setTouchEnabled(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(panel, widget);
        // One of the two being false is enough to block, and which one it is depends on the case.
        EXPECT_FALSE(widget->isInteractive() && widget->isTouchEnabled());
        events.clear();
        tap({150, 150});
        EXPECT_TRUE(events.empty());

        // Undoing the change brings the widget back.
        panel->setEnabled(true);
        panel->setVisible(true);
        widget->setEnabled(true);
        widget->setVisible(true);
        widget->setTouchEnabled(true);
        // The vector was empty after the blocked tap, so it now holds the events of this tap
        // alone.
        tap({150, 150});
        EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::ENDED}));
    }
}

TEST_F(WidgetTouchTest, DisabledPanelBlocksThroughPlainNodes) {
    // A disabled panel two levels up still blocks the widget through a plain node between.
    auto* outer = Panel::create();
    // Not a widget itself, so a search for disabled ancestors that stopped at the first plain node
    // would miss the outer panel.
    auto* middle = engine::Node::create();
    auto* inner = Widget::create();
    inner->setContentSize({50, 50});
    inner->setPosition(400, 400);
    inner->setTouchEnabled(true);
    int hits = 0;
    // The comparison adds 1 for ENDED and 0 for other events, so a full tap counts once.
    inner->addTouchEventListener([&](engine::Ref*, Type type) { hits += type == Type::ENDED; });
    middle->addChild(inner);
    outer->addChild(middle);
    scene->addChild(outer);
    step();
    tap({420, 420});
    // Shows that the widget can be reached at all; without this the unchanged count after
    // disabling would prove nothing.
    EXPECT_EQ(hits, 1);
    outer->setEnabled(false);
    tap({420, 420});
    EXPECT_EQ(hits, 1);
}

TEST_F(WidgetTouchTest, TopmostWidgetSwallowsTheTouch) {
    auto* cover = Widget::create();
    // Same square as the widget from SetUp, so every point that hits one hits the other and the
    // drawing order alone decides.
    cover->setContentSize({100, 100});
    cover->setPosition(100, 100);
    cover->setTouchEnabled(true);
    std::vector<Type> coverEvents;
    cover->addTouchEventListener([&](engine::Ref*, Type type) { coverEvents.push_back(type); });
    // Order 1 puts it above the widget, which was added with the default order.
    panel->addChild(cover, 1);
    step();
    tap({150, 150});
    EXPECT_EQ(coverEvents, (std::vector<Type>{Type::BEGAN, Type::ENDED}));
    EXPECT_TRUE(events.empty());
}

TEST_F(WidgetTouchTest, HandlerMayRemoveItsOwnWidget) {
    // Takes the place of the listener from SetUp; if both ran, each event would be recorded twice.
    widget->addTouchEventListener([this](engine::Ref* sender, Type type) {
        events.push_back(type);
        if (type == Type::ENDED)
            static_cast<Widget*>(sender)->removeFromParent();
    });
    tap({150, 150});
    EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::ENDED}));
    // The widget left the tree inside its own handler and the test kept no reference, so it looks
    // at the panel and no longer uses the widget pointer.
    EXPECT_EQ(panel->getChildrenCount(), 0u);
    // The removed widget no longer takes touches.
    tap({150, 150});
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(WidgetTouchTest, ReenteringDoesNotRegisterTwice) {
    // Keeps the widget alive while it has no parent. The matching release comes after addChild,
    // when the panel holds it again.
    widget->retain();
    widget->removeFromParentAndCleanup(false);
    step();
    panel->addChild(widget);
    widget->release();
    step();
    tap({150, 150});
    // A second registration left over from re-entering would show up here as doubled events.
    EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::ENDED}));
}

TEST_F(WidgetTouchTest, ASquashedWidgetIsHitNowhere) {
    // A dialog's first frame of a jump-in: scaled to nothing, it must not take the touch meant
    // for what shows there.
    const std::vector<std::function<void()>> squash = {
        [this] { widget->setScale(0); },
        [this] { widget->setScaleX(0); },
        [this] { panel->setScaleY(0); },
    };
    // A zero scale on one axis, of the widget or of its parent, is enough to leave no area. Such a
    // scale has no inverse to map a world point back into the widget, so the hit test has to
    // refuse it.
    for (std::size_t i = 0; i < squash.size(); ++i) {
        SCOPED_TRACE(i);
        squash[i]();
        // The world origin, the widget's corner, its centre at full size, and the middle of the
        // 640 x 1136 view.
        for (Vec2 p : {Vec2{0, 0}, Vec2{100, 100}, Vec2{150, 150}, Vec2{320, 568}}) {
            EXPECT_FALSE(widget->hitTest(p)) << p.x << "," << p.y;
        }
        events.clear();
        tap({150, 150});
        EXPECT_TRUE(events.empty());
        // Setting both scales back undoes whichever squash ran, so the next one starts from full
        // size.
        widget->setScale(1);
        panel->setScale(1);
        tap({150, 150});
        EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::ENDED})) << "back to size";
    }
}

// The 100 x 100 square becomes 200 x 50 by scaling and 50 x 200 by the quarter turn, so it spans x
// 275 to 325 and y 200 to 400. (390, 300) would hit if the rotation were ignored, and (300, 410)
// lies 10 above the top.
TEST_F(WidgetTouchTest, HitTestFollowsRotationAndScale) {
    widget->setAnchorPoint({0.5f, 0.5f});
    widget->setPosition(300, 300);
    widget->setScale(2.0f, 0.5f);
    widget->setRotation(90);  // now 50 wide, 200 tall around (300, 300)
    EXPECT_TRUE(widget->hitTest({300, 395}));
    EXPECT_TRUE(widget->hitTest({320, 210}));
    EXPECT_FALSE(widget->hitTest({390, 300}));
    EXPECT_FALSE(widget->hitTest({300, 410}));
}

// A full-screen modal panel over the widget, holding a button of its own; a plain listener on
// the scene hears what gets past everything.
class ModalWidgetTest : public WidgetTouchTest {
protected:
    void SetUp() override {
        WidgetTouchTest::SetUp();
        auto* below = engine::EventListenerTouchOneByOne::create();
        below->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            // Counts the touch and returns false so as not to claim it; moves and ends are
            // therefore not followed.
            ++sceneBegans;
            return false;
        };
        engine::Director::getInstance()
            ->getEventDispatcher()
            ->addEventListenerWithSceneGraphPriority(below, scene);
        modal = Panel::create();
        modal->setContentSize({640, 1136});
        modal->setModal(true);
        // Touch is not switched on here, unlike for the plain widget: the tests expect a button to
        // take touches as created.
        button = engine::ui::Button::create();
        button->setContentSize({100, 100});
        button->setPosition(500, 500);
        button->addTouchEventListener(
            [this](engine::Ref*, Type type) { buttonEvents.push_back(type); });
        modal->addChild(button);
        // Order 10 lifts the modal panel above the first panel and its widget.
        scene->addChild(modal, 10);
        step();
    }
    // Taps the widget below, empty space and the button of the modal panel.
    void tapAll() {
        tap({150, 150});
        // Outside both the widget and the button, so this tap can be taken by the modal panel or
        // else reach the scene.
        tap({50, 1000});
        tap({500, 500});
    }
    Panel* modal = nullptr;
    engine::ui::Button* button = nullptr;
    std::vector<Type> buttonEvents;
    int sceneBegans = 0;
};

TEST_F(ModalWidgetTest, ItSwallowsEveryTouchButThoseOfTheWidgetsInsideIt) {
    tapAll();
    EXPECT_TRUE(events.empty()) << "the widget below gets nothing";
    EXPECT_EQ(sceneBegans, 0) << "nor does anything else below";
    EXPECT_EQ(buttonEvents, (std::vector<Type>{Type::BEGAN, Type::ENDED}));
    // A drag that starts on the dialog and ends on the widget below stays with the dialog.
    touchBegan({50, 1000});
    step();
    touchMoved({150, 150});
    step();
    touchEnded({150, 150});
    step();
    EXPECT_TRUE(events.empty());
}

TEST_F(ModalWidgetTest, OnlyWhileItIsShownAndModal) {
    // The "removed" case takes the panel out of the scene, and this reference keeps it alive until
    // the undo adds it back.
    engine::RefPtr<Panel> keep(modal);
    struct Case {
        const char* name;
        std::function<void()> change, undo;
    };
    const std::vector<Case> cases = {
        {"hidden", [&] { modal->setVisible(false); }, [&] { modal->setVisible(true); }},
        {"no longer modal", [&] { modal->setModal(false); }, [&] { modal->setModal(true); }},
        {"removed", [&] { modal->removeFromParent(); }, [&] { scene->addChild(modal, 10); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        sceneBegans = 0;
        c.change();
        // No frame runs between the change and this touch, so the change has to count at once.
        tap({150, 150});
        tap({50, 1000});
        EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::ENDED}));
        // The widget swallows the tap on itself, so of the two taps one gets through to the scene.
        EXPECT_EQ(sceneBegans, 1) << "the scene hears the tap on empty space";
        c.undo();
        events.clear();
        tapAll();
        EXPECT_TRUE(events.empty()) << "modal again";
    }
}

TEST_F(ModalWidgetTest, ADisabledOrTouchEnabledModalPanelStillBlocks) {
    // Disabling stops events for the panel and its button but must not open the way to the widget
    // below.
    modal->setEnabled(false);
    tapAll();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(buttonEvents.empty()) << "the disabled panel disables its button";
    modal->setEnabled(true);
    std::vector<Type> panelEvents;
    modal->addTouchEventListener([&](engine::Ref*, Type type) { panelEvents.push_back(type); });
    modal->setTouchEnabled(true);
    tap({150, 150});
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(panelEvents, (std::vector<Type>{Type::BEGAN, Type::ENDED}))
        << "a touch-enabled modal panel gets its own events";
    modal->setTouchEnabled(false);
    tap({150, 150});
    EXPECT_TRUE(events.empty()) << "switching its touches off leaves it modal";
}

}  // namespace
