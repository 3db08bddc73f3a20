/*
 * Checks which listeners hear a key and in what order. The harness's keyDown and keyUp queue
 * events, step() delivers them, and each listener writes what it hears to one shared log, so
 * comparing the log checks order and content together. A press travels from the topmost node down
 * until a listener returns true, and that listener then gets the release. Modal nodes, hidden
 * nodes and a lost keyboard are variations on this path.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineHarness.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

using engine::EventListenerKeyboard;
using engine::KeyCode;
using engine::Node;

namespace {

class KeyboardTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = engine::Scene::create();
        runScene(scene);
    }

    // A listener on `node` that logs "<name> down|up <key>" and takes the keys in `takes`.
    EventListenerKeyboard* listen(Node* node, const std::string& name,
                                  std::vector<KeyCode> takes) {
        auto* listener = EventListenerKeyboard::create();
        // The name and the keys are captured by value, because the listener is called long after
        // listen() has returned.
        listener->onKeyPressed = [this, name, takes](KeyCode key, engine::Event*) {
            // Logged before deciding, so a press that is heard but passed on shows up as well.
            log.push_back(name + " down " + std::string(engine::keyName(key)));
            for (KeyCode taken : takes) {
                // Returning true takes the key and ends its way down.
                if (taken == key)
                    return true;
            }
            return false;
        };
        listener->onKeyReleased = [this, name](KeyCode key, engine::Event*) {
            log.push_back(name + " up " + std::string(engine::keyName(key)));
        };
        // Ties the listener's turn to where its node is drawn.
        events()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }
    // A new node in `parent` at z-order `z`.
    Node* child(Node* parent, int z = 0) {
        auto* added = Node::create();
        parent->addChild(added, z);
        return added;
    }
    static engine::EventDispatcher* events() {
        return engine::Director::getInstance()->getEventDispatcher();
    }

    engine::Scene* scene = nullptr;
    std::vector<std::string> log;
};

TEST_F(KeyboardTest, PressGoesTopmostFirstUntilTakenAndTheReleaseToTheTaker) {
    Node* back = child(scene, 0);
    Node* front = child(scene, 5);
    // Each listener takes one key: Space has to pass the front to reach the back, while Left stops
    // at the front and is not heard behind it.
    listen(back, "back", {KeyCode::Space});
    listen(front, "front", {KeyCode::Left});
    keyDown(KeyCode::Space);
    keyDown(KeyCode::Left);
    EXPECT_TRUE(log.empty());  // queued until the next step
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"front down space", "back down space",
                                             "front down left"}));
    EXPECT_TRUE(events()->isKeyPressed(KeyCode::Left));

    log.clear();
    keyUp(KeyCode::Left);
    keyUp(KeyCode::Space);
    step();
    // The front heard Space go down but did not take it, so it does not hear it come up.
    EXPECT_EQ(log, (std::vector<std::string>{"front up left", "back up space"}));
    EXPECT_FALSE(events()->isKeyPressed(KeyCode::Left));
}

TEST_F(KeyboardTest, HeldKeyIsPressedOnceAndAStrayReleaseIsDropped) {
    listen(child(scene), "n", {KeyCode::Up});
    keyDown(KeyCode::Up);
    // A second press with no release between, as a repeating key would send; it must not be
    // reported again.
    keyDown(KeyCode::Up);
    keyUp(KeyCode::Down);  // never pressed
    step();
    keyUp(KeyCode::Up);
    // By now the key is up, so this release has no press to match and is dropped.
    keyUp(KeyCode::Up);
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"n down up", "n up up"}));
}

TEST_F(KeyboardTest, TopModalNodeKeepsKeysFromWhatIsDrawnBelowIt) {
    Node* game = child(scene, 0);
    auto* dialog = engine::Layer::create();
    scene->addChild(dialog, 10);
    Node* button = child(dialog, 0);
    // None of these listeners takes a key, so a press missing from the log was blocked by the
    // modal node and not taken on the way.
    EventListenerKeyboard* gameListener = listen(game, "game", {});
    EventListenerKeyboard* dialogListener = listen(dialog, "dialog", {});
    listen(button, "button", {});
    EXPECT_TRUE(events()->wouldHearKeys(gameListener));
    // The dialog at z-order 10 is drawn over the game at 0 and now cuts it off, whether or not it
    // takes the key.
    dialog->setModal(true);
    EXPECT_FALSE(events()->wouldHearKeys(gameListener));
    EXPECT_TRUE(events()->wouldHearKeys(dialogListener));
    keyDown(KeyCode::Escape);
    step();
    // The button is a child of the dialog and drawn over it, so it hears the key first; being
    // modal does not block a node's own children.
    EXPECT_EQ(log, (std::vector<std::string>{"button down escape", "dialog down escape"}));

    // Hidden, the dialog stops nothing.
    log.clear();
    // Hiding the dialog also silences the button inside it, which is missing from the log below.
    dialog->setVisible(false);
    EXPECT_TRUE(events()->wouldHearKeys(gameListener));
    EXPECT_FALSE(events()->wouldHearKeys(dialogListener));
    keyDown(KeyCode::P);
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"game down p"}));
}

TEST_F(KeyboardTest, LostKeyboardReleasesWhatIsHeld) {
    // Takes both keys, so both releases are owed to this listener.
    listen(child(scene), "n", {KeyCode::Left, KeyCode::A});
    keyDown(KeyCode::Left);
    keyDown(KeyCode::A);
    step();
    // Drops the two presses, leaving just the releases to compare.
    log.clear();
    // Queues a release for each held key as if it had been let go. Like other key events these
    // wait for the next step, and without them the keys would seem held for good.
    events()->queueReleaseOfHeldKeys();
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"n up left", "n up a"}));
    EXPECT_FALSE(events()->isKeyPressed(KeyCode::Left));
}

}  // namespace
