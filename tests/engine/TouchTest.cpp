/*
 * Sends simulated touches through the event dispatcher and checks which listeners hear which
 * phase, and in what order. touchBegan(), touchMoved() and touchEnded() queue input that is
 * delivered by the next step(), while tap() needs no step from the test. A listener that returns
 * true from its began handler claims the touch and hears its later phases; one that also swallows
 * keeps the began from listeners further down. Most tests use listen(), which writes each phase to
 * a shared log, and compare that log as a whole.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineHarness.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/EventTouch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

using engine::EventListenerTouchOneByOne;
using engine::Node;
using engine::Vec2;

namespace {

class TouchTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = engine::Scene::create();
        runScene(scene);
    }

    // Attaches a listener to `node` that logs "<name> <phase>" and claims when `claims`.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claims,
                                       bool swallows) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        // The name and the claim flag are captured by value because the handlers run long after
        // listen() has returned. The returned flag decides whether this listener gets the later
        // phases.
        listener->onTouchBegan = [this, name, claims](engine::Touch*, engine::Event*) {
            log.push_back(name + " began");
            return claims;
        };
        listener->onTouchMoved = [this, name](engine::Touch*, engine::Event*) {
            log.push_back(name + " moved");
        };
        listener->onTouchEnded = [this, name](engine::Touch*, engine::Event*) {
            log.push_back(name + " ended");
        };
        listener->onTouchCancelled = [this, name](engine::Touch*, engine::Event*) {
            log.push_back(name + " cancelled");
        };
        // The listener takes its turn from the node's place in the drawing order, so calls to
        // listen() may come in any order.
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }
    static engine::EventDispatcher* dispatcher() {
        return engine::Director::getInstance()->getEventDispatcher();
    }
    // The parent keeps the node alive. A negative z draws it before the parent itself, which for
    // touches puts it behind the parent.
    Node* child(Node* parent, int z = 0) {
        Node* node = Node::create();
        parent->addChild(node, z);
        return node;
    }

    engine::Scene* scene = nullptr;
    std::vector<std::string> log;
};

TEST_F(TouchTest, BeganGoesTopmostFirstAndSwallowingStopsIt) {
    Node* back = child(scene, 0);
    Node* front = child(scene, 5);
    Node* frontChild = child(front, 0);
    Node* behindParent = child(front, -1);  // drawn before `front` itself
    listen(back, "back", false, false);
    listen(front, "front", false, false);
    listen(frontChild, "frontChild", false, false);
    listen(behindParent, "behind", false, false);
    // The expected order is the drawing order reversed. The whole subtree of front, even its child
    // at z -1, comes before back, because front has the higher z in the scene.
    touchBegan(Vec2(1, 1));
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"frontChild began", "front began", "behind began",
                                             "back began"}));

    // Now the front claims and swallows: nobody below hears the began.
    log.clear();
    // Without this the old listener would stay on the node beside the new one and log a second
    // "front began".
    dispatcher()->removeEventListenersForTarget(front);
    listen(front, "front", true, true);
    // The earlier press was never released, but nobody claimed it, so no cancel appears in the
    // log.
    touchBegan(Vec2(1, 1));
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"frontChild began", "front began"}));
}

TEST_F(TouchTest, MovesAndEndGoOnlyToTheClaimers) {
    Node* a = child(scene, 2);
    Node* b = child(scene, 1);
    Node* c = child(scene, 0);
    listen(a, "a", false, false);
    listen(b, "b", true, false);  // claims without swallowing: c still hears the began
    listen(c, "c", true, true);
    // All three phases are queued for one step, yet each is delivered to the full set of claimers
    // before the next: both moves come before both ends.
    touchBegan(Vec2(5, 5));
    touchMoved(Vec2(6, 6));
    touchEnded(Vec2(7, 7));
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"a began", "b began", "c began", "b moved", "c moved",
                                             "b ended", "c ended"}));
    log.clear();
    touchMoved(Vec2(8, 8));  // after the end nobody owns the touch
    step();
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchTest, InvisibleOrNotRunningNodesDoNotTakePart) {
    Node* hiddenParent = child(scene, 3);
    hiddenParent->setVisible(false);
    Node* insideHidden = child(hiddenParent);
    Node* offstage = Node::create();  // never added to the scene
    // The scene holds no reference to this node, so the test takes one and gives it back at the
    // end.
    offstage->retain();
    Node* shown = child(scene, 1);
    // All three listeners would claim and swallow. If the hidden one took part it would hear the
    // touch first, being at z 3, and shown would hear nothing.
    listen(insideHidden, "insideHidden", true, true);
    listen(offstage, "offstage", true, true);
    listen(shown, "shown", true, true);
    tap(Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"shown began", "shown ended"}));
    offstage->release();
}

TEST_F(TouchTest, TouchDataFollowsTheFinger) {
    Node* node = child(scene);
    std::vector<Vec2> seen;
    auto* listener = EventListenerTouchOneByOne::create();
    // The handlers capture the local vector by reference, which works because step() delivers
    // everything before the test returns.
    listener->onTouchBegan = [&](engine::Touch* t, engine::Event* e) {
        EXPECT_EQ(static_cast<engine::EventTouch*>(e)->getEventCode(),
                  engine::EventTouch::EventCode::BEGAN);
        seen.push_back(t->getLocation());
        return true;
    };
    listener->onTouchMoved = [&](engine::Touch* t, engine::Event*) {
        seen.push_back(t->getDelta());
    };
    listener->onTouchEnded = [&](engine::Touch* t, engine::Event*) {
        seen.push_back(t->getStartLocation());
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    touchBegan(Vec2(10, 20));
    touchMoved(Vec2(15, 18));
    touchEnded(Vec2(15, 18));
    step();
    // The values are the press location, the move's delta (15 - 10, 18 - 20) = (5, -2), and the
    // start location, which is still the press point when the touch ends.
    EXPECT_EQ(seen, (std::vector<Vec2>{Vec2(10, 20), Vec2(5, -2), Vec2(10, 20)}));
}

TEST_F(TouchTest, AFramesMovesInARowArriveAsTheLastOne) {
    Node* node = child(scene);
    std::vector<std::string> seen;
    auto* listener = EventListenerTouchOneByOne::create();
    // Builds a handler that logs the phase and the x coordinate. It keeps the bare pointer to the
    // text, so it must be given string literals or others that live as long.
    auto note = [&seen](const char* what) {
        return [&seen, what](engine::Touch* t, engine::Event*) {
            seen.push_back(std::string(what) + " " +
                           std::to_string(static_cast<int>(t->getLocation().x)));
        };
    };
    // The began handler must return whether it claims, which a handler made by note() does not, so
    // it is wrapped.
    listener->onTouchBegan = [&](engine::Touch* t, engine::Event* e) {
        note("began")(t, e);
        return true;
    };
    listener->onTouchMoved = note("moved");
    listener->onTouchEnded = note("ended");
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    touchBegan(Vec2(1, 0));
    touchMoved(Vec2(2, 0));
    touchMoved(Vec2(3, 0));
    touchMoved(Vec2(4, 0));
    step();
    touchMoved(Vec2(5, 0));
    touchMoved(Vec2(6, 0));
    touchEnded(Vec2(7, 0));
    touchMoved(Vec2(8, 0));
    touchBegan(Vec2(9, 0));
    step();
    // Moves 2, 3 and 4 arrive as 4, and 5 and 6 as 6. The end at 7 closes the run, so move 8 is
    // not merged into an earlier one; it has no owner and is dropped before the new press at 9.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"began 1", "moved 4", "moved 6", "ended 7", "began 9"}));
}

TEST_F(TouchTest, QueuedTouchesWaitForTheNextStep) {
    listen(child(scene), "n", true, true);
    touchBegan(Vec2(1, 1));
    EXPECT_TRUE(log.empty());
    // The press sits in the queue: nothing is logged until the step delivers it.
    EXPECT_EQ(dispatcher()->getQueuedInputCount(), 1u);
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"n began"}));
}

TEST_F(TouchTest, CleanupRemovesListenersAndANewPressCancelsAnOpenTouch) {
    Node* node = child(scene);
    auto* listener = listen(node, "n", true, true);
    EXPECT_TRUE(listener->isRegistered());
    touchBegan(Vec2(1, 1));
    // Since the listener had claimed the first touch, it is told of the cancel before it hears the
    // new began.
    touchBegan(Vec2(2, 2));  // the first press never got its release
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"n began", "n cancelled", "n began"}));
    log.clear();
    // Removing the node unregisters the listener, and this reference keeps it alive so that
    // isRegistered() can still be asked.
    listener->retain();
    node->removeFromParent();
    EXPECT_FALSE(listener->isRegistered());
    touchEnded(Vec2(2, 2));
    step();
    EXPECT_TRUE(log.empty()) << "a removed listener hears nothing, not even its own end";
    listener->release();
}

TEST_F(TouchTest, FixedPriorityListenersWrapTheSceneGraph) {
    listen(child(scene), "graph", false, false);
    // Makes a listener tied to no node that logs its bare name and claims nothing, so the touch
    // goes on to the next one.
    auto fixed = [&](const std::string& name, int priority) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this, name](engine::Touch*, engine::Event*) {
            log.push_back(name);
            return false;
        };
        dispatcher()->addEventListenerWithFixedPriority(listener, priority);
    };
    // Registered out of order, so the result can come only from the priorities: negative ones run
    // before the scene graph, lowest first, and positive ones after it.
    fixed("after", 1);
    fixed("first", -10);
    fixed("second", -1);
    touchBegan(Vec2(0, 0));
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "graph began", "after"}));
}

TEST_F(TouchTest, AListenerRemovedByAnEarlierOneIsSkipped) {
    Node* top = child(scene, 1);
    Node* bottom = child(scene, 0);
    auto* victim = listen(bottom, "bottom", true, true);
    auto* killer = EventListenerTouchOneByOne::create();
    // The killer's node is drawn on top, so it hears the touch first and removes the other
    // listener while the same began is still being delivered. It returns false, so an empty log
    // cannot be due to a claim.
    killer->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        dispatcher()->removeEventListener(victim);
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(killer, top);
    touchBegan(Vec2(0, 0));
    step();
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchTest, AModalLayerTakesEveryTouchFromWhatIsDrawnBelowIt) {
    Node* below = child(scene, 0);
    listen(below, "below", true, true);
    engine::Layer* dialog = engine::Layer::create();
    scene->addChild(dialog, 1);
    Node* inside = child(dialog, 0);
    Node* underneath = child(dialog, -1);  // drawn before the layer itself
    listen(inside, "inside", false, false);
    listen(underneath, "underneath", true, true);
    // The modal layer acts at its own place in the drawing order. Its child at z 0 is drawn above
    // it and still hears the began; its child at z -1 and everything behind are cut off.
    dialog->setModal(true);
    EXPECT_TRUE(dialog->isModal());
    tap(Vec2(1, 1));
    // The tap has ended, so this move belongs to no one and must not reach the listeners below
    // either.
    touchMoved(Vec2(5, 5));
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"inside began"}))
        << "only what is drawn above the layer hears the touch";

    log.clear();
    // A hidden layer blocks nothing, although its modal flag is still set, and its children drop
    // out with it.
    dialog->setVisible(false);
    tap(Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"below began", "below ended"})) << "hidden";

    log.clear();
    dialog->setVisible(true);
    // Now underneath is reached, and it is that listener's own swallowing that keeps the touch
    // from below.
    dialog->setModal(false);
    tap(Vec2(1, 1));
    EXPECT_EQ(log,
              (std::vector<std::string>{"inside began", "underneath began", "underneath ended"}))
        << "no longer modal";

    // Modal while away from the scene: it blocks again from the moment it comes back.
    log.clear();
    // Holds the dialog while it has no parent, so that it can be changed and added back.
    engine::RefPtr<engine::Layer> keep(dialog);
    dialog->removeFromParent();
    dialog->setModal(true);
    tap(Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"below began", "below ended"})) << "removed";
    log.clear();
    scene->addChild(dialog, 1);
    tap(Vec2(1, 1));
    EXPECT_TRUE(log.empty()) << "back in the scene (its children were cleaned up with it)";
}

}  // namespace
