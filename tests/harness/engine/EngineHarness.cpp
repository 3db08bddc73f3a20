/*
 * Drives the engine without a window for tests, through the one shared Director. SetUp resets it
 * and gives it a fresh view, runScene hands it a scene, and the input helpers put events in its
 * dispatcher's queue. Queued input takes effect only when step advances a frame, so the compound
 * helpers step after each half of a press.
 */
#include "engine/EngineHarness.h"

#include <cctype>
#include <cmath>

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodePath.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"

using engine::Director;

std::string harness::caseName(const std::string& description) {
    std::string name = description;
    for (char& ch : name) {
        // The cast matters because isalnum is undefined for negative values, which bytes of
        // non-ASCII text can be. "Level 3-1" becomes "Level_3_1"; descriptions that differ only in
        // punctuation end up with the same name.
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    }
    return name;
}

engine::Rect harness::worldBox(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    // Two opposite corners are enough only while the box stays upright; in a turned node they
    // would not bound it.
    const engine::Vec2 low = node->convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Vec2 high = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
    return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

void EngineTest::SetUp() {
    Director* director = Director::getInstance();
    director->reset();
    engine::View* view = engine::View::create();
    // Frame and design size are equal, so one design unit is one frame pixel.
    view->setFrameSize(640, 1136);
    view->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::FIXED_HEIGHT);
    director->setView(view);
    director->setAnimationInterval(1.0 / 60.0);
}

void EngineTest::TearDown() {
    Director::getInstance()->reset();
}

void EngineTest::runScene(engine::Scene* scene) {
    Director* director = Director::getInstance();
    // Only the first scene of a test is started; a later one takes the place of the one running.
    if (director->getRunningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
    step();
}

void EngineTest::step(int frames) {
    for (int i = 0; i < frames; ++i) Director::getInstance()->step(kFrame);
}

void EngineTest::stepSeconds(float seconds) {
    // Rounding keeps a product just below a whole number from losing a frame. 0.5 s gives 30
    // frames, and 0.008 s gives none.
    step(static_cast<int>(std::lround(seconds * 60.0f)));
}

void EngineTest::touchBegan(engine::Vec2 point) {
    Director::getInstance()->getEventDispatcher()->queueTouch(engine::TouchPhase::Began, point);
}

void EngineTest::touchMoved(engine::Vec2 point) {
    Director::getInstance()->getEventDispatcher()->queueTouch(engine::TouchPhase::Moved, point);
}

void EngineTest::touchEnded(engine::Vec2 point) {
    Director::getInstance()->getEventDispatcher()->queueTouch(engine::TouchPhase::Ended, point);
}

void EngineTest::touchCancelled(engine::Vec2 point) {
    Director::getInstance()->getEventDispatcher()->queueTouch(engine::TouchPhase::Cancelled, point);
}

void EngineTest::tap(engine::Vec2 point) {
    // The step in between puts press and release in different frames, so state held during the
    // touch can be seen.
    touchBegan(point);
    step();
    touchEnded(point);
    step();
}

void EngineTest::keyDown(engine::KeyCode key) {
    Director::getInstance()->getEventDispatcher()->queueKey(key, true);
}

void EngineTest::keyUp(engine::KeyCode key) {
    Director::getInstance()->getEventDispatcher()->queueKey(key, false);
}

void EngineTest::pressKey(engine::KeyCode key) {
    keyDown(key);
    step();
    keyUp(key);
    step();
}

void EngineTest::pressPad(engine::PadButton button) {
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    events->queuePadButton(button, true);
    step();
    events->queuePadButton(button, false);
    step();
}

engine::Node* EngineTest::findNode(engine::Node* root, const std::string& path) {
    return engine::NodePath::findChild(root, path);
}
