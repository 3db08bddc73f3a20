#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"
#include "engine/input/Gamepad.h"
#include "engine/input/KeyCode.h"

namespace harness {
// A gtest-safe test name from a case description: every character that is not a letter or a
// digit becomes '_'. For INSTANTIATE_TEST_SUITE_P name generators.
std::string caseName(const std::string& description);
}  // namespace harness

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace harness {
// The node's box (its content size) in world space, for a node neither turned nor flipped.
engine::Rect worldBox(const engine::Node* node);
}  // namespace harness

// Base fixture for every test that runs nodes, actions, callbacks or touches.
//
// SetUp and TearDown call Director::reset() and install a headless View with a 640 x 1136
// frame and a 640 x 1136 fixed-height design resolution, at a frame interval of 1/60 s, so
// each test starts with no scene, no callbacks, no actions, no listeners and an empty
// autorelease pool. Time is virtual: frames are stepped with dt = 1/60 s.
//
//   class MyTest : public EngineTest {};
//   TEST_F(MyTest, Example) {
//       auto* scene = engine::Scene::create();
//       runScene(scene);                 // the scene is running after this
//       tap({320, 568});                 // began + step, ended + step
//       stepSeconds(0.5f);               // 30 frames
//       EXPECT_NE(findNode(scene, "Panel_root/Button_play"), nullptr);
//   }
class EngineTest : public ::testing::Test {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

protected:
    void SetUp() override;
    void TearDown() override;

    // Runs (or replaces with) `scene` and steps one frame so that it has entered.
    void runScene(engine::Scene* scene);
    // Steps `frames` frames of kFrame each.
    void step(int frames = 1);
    // Steps round(seconds * 60) frames.
    void stepSeconds(float seconds);

    // Queue a touch at a design point; it is delivered during the next step. These do not step.
    void touchBegan(engine::Vec2 point);
    void touchMoved(engine::Vec2 point);
    void touchEnded(engine::Vec2 point);
    void touchCancelled(engine::Vec2 point);
    // Began then a step, ended then a step.
    void tap(engine::Vec2 point);
    // Queue a key's press or release, delivered during the next step. These do not step.
    void keyDown(engine::KeyCode key);
    void keyUp(engine::KeyCode key);
    // Down then a step, up then a step.
    void pressKey(engine::KeyCode key);
    // The same for a pad's button.
    void pressPad(engine::PadButton button);

    // Follows "A/B/C" from `root` one level at a time through getChildByName; null if any
    // level is missing (or root is null). An empty path gives root.
    static engine::Node* findNode(engine::Node* root, const std::string& path);
};
