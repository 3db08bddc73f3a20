/*
 * Checks the scene graph's node: child order and lookup, transforms, drawing order and opacity,
 * and what entering and leaving a running scene does to callbacks and actions. Geometry cases need
 * no scene and read the node straight after setting it. Lifecycle cases put a tree under a scene,
 * hand it to runScene, advance it with step and look at what ran. A node that is inspected after
 * its removal is held by a reference of the test's own, because leaving the tree drops the
 * parent's.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/EngineHarness.h"
#include "engine/RecordingRenderer.h"
#include "engine/action/Actions.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

class NodeTest : public EngineTest {};

// Reads the names in the order getChildren reports, so the order cases check the list itself and
// not the drawing.
std::vector<std::string> names(const Node* parent) {
    std::vector<std::string> result;
    for (const Node* child : parent->getChildren()) result.push_back(child->getName());
    return result;
}

Node* named(const std::string& name, Size size = Size()) {
    Node* node = Node::create();
    node->setName(name);
    node->setContentSize(size);
    return node;
}

TEST_F(NodeTest, ChildrenAreOrderedByZThenArrival) {
    // Sorting goes by z first, then by arrival: b has -1, d has 0, and a comes before c at 1
    // because it was added earlier.
    Node* parent = Node::create();
    parent->addChild(named("a"), 1);
    parent->addChild(named("b"), -1);
    parent->addChild(named("c"), 1);
    parent->addChild(named("d"), 0);
    EXPECT_EQ(names(parent), (std::vector<std::string>{"b", "d", "a", "c"}));
    // A re-ordered child goes after the children already at its new z.
    parent->getChildByName("a")->setLocalZOrder(0);
    // The list looks unchanged, but a has moved from z 1 to z 0 and stands behind d, which was
    // there first.
    EXPECT_EQ(names(parent), (std::vector<std::string>{"b", "d", "a", "c"}));
    // Now d joins c at z 1 and goes after it, while a is left alone at z 0.
    parent->getChildByName("d")->setLocalZOrder(1);
    EXPECT_EQ(names(parent), (std::vector<std::string>{"b", "a", "c", "d"}));
}

TEST_F(NodeTest, LookupByNameIsLevelByLevel) {
    Node* root = named("root");
    Node* panel = named("Panel_root");
    Node* popup = named("Panel_popup");
    Node* play = named("Button_play");
    root->addChild(panel);
    panel->addChild(popup);
    popup->addChild(play);
    root->addChild(named("x"), 0, 42);

    EXPECT_EQ(root->getChildByName("Panel_root"), panel);
    EXPECT_EQ(root->getChildByName("Button_play"), nullptr) << "direct children only";
    EXPECT_EQ(root->getChildByTag(42)->getName(), "x");
    // A path names one level per slash-separated part, and a skipped or missing level gives null
    // instead of a deeper search. A null root gives null, and an empty path gives the root itself.
    EXPECT_EQ(findNode(root, "Panel_root/Panel_popup/Button_play"), play);
    EXPECT_EQ(findNode(root, "Panel_root/Button_play"), nullptr);
    EXPECT_EQ(findNode(root, "Panel_root/Panel_popup/Button_gone"), nullptr);
    EXPECT_EQ(findNode(nullptr, "Panel_root"), nullptr);
    EXPECT_EQ(findNode(root, ""), root);
}

TEST_F(NodeTest, RemovalDetachesAndCanKeepOrDropTheChild) {
    Node* parent = Node::create();
    Node* child = named("c");
    parent->addChild(child, 0, 7);
    // The test's reference spans both removals, so the same child can be added a second time and
    // still be read after the parent has let it go.
    child->retain();
    parent->removeChildByTag(7);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    parent->addChild(child);
    parent->removeChildByName("c");
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    child->release();
}

// One placement of a 40 x 20 node and what it must give. Rotation is in degrees, clockwise when
// positive. The expected box and world point both leave out the parent's offset, which the test
// adds to the point. The text labels failures and also feeds the generated test name, so it must
// differ between cases.
struct TransformCase {
    const char* what;
    Vec2 position;
    Vec2 anchor;
    float scaleX, scaleY, rotation;
    Rect expectedBox;
    Vec2 localPoint;
    Vec2 expectedWorld;
};

class NodeTransformTest : public EngineTest, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(NodeTransformTest, BoundingBoxAndConversions) {
    const TransformCase& c = GetParam();
    Node* parent = Node::create();
    parent->setPosition(100, 200);  // a parent offset, to check the whole chain
    Node* node = Node::create();
    node->setContentSize(Size(40, 20));
    node->setAnchorPoint(c.anchor);
    node->setPosition(c.position);
    node->setScale(c.scaleX, c.scaleY);
    node->setRotation(c.rotation);
    parent->addChild(node);

    // The bounding box is in the parent's space, so the parent's (100, 200) must not show up in
    // it, whereas the world point below does include it.
    Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.origin.x, c.expectedBox.origin.x, 1e-3) << c.what;
    EXPECT_NEAR(box.origin.y, c.expectedBox.origin.y, 1e-3) << c.what;
    EXPECT_NEAR(box.size.width, c.expectedBox.size.width, 1e-3) << c.what;
    EXPECT_NEAR(box.size.height, c.expectedBox.size.height, 1e-3) << c.what;

    Vec2 world = node->convertToWorldSpace(c.localPoint);
    EXPECT_NEAR(world.x, c.expectedWorld.x + 100, 1e-3) << c.what;
    EXPECT_NEAR(world.y, c.expectedWorld.y + 200, 1e-3) << c.what;
    // Converting the result back must give the starting point, which checks the inverse for the
    // same scale, rotation and anchor.
    Vec2 back = node->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, c.localPoint.x, 1e-3) << c.what;
    EXPECT_NEAR(back.y, c.localPoint.y, 1e-3) << c.what;
}

// Points are taken relative to the anchor, scaled, turned and then moved to the position. In
// "rotated and scaled", (40, 10) is (20, 0) from the anchor, (40, 0) scaled, (0, 40) after the
// counter-clockwise quarter turn and (5, 45) at the end. The 80 x 20 scaled box becomes 20 x 80
// around (5, 5), so it starts at (-5, -35). In "rotated 45" the corners reach from -40 to 20 times
// sqrt(0.5) in y, hence the height of 60 times that.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeTransformTest,
    ::testing::Values(
        TransformCase{"plain", {10, 10}, {0, 0}, 1, 1, 0, {10, 10, 40, 20}, {40, 20}, {50, 30}},
        TransformCase{
            "centred anchor", {10, 10}, {0.5f, 0.5f}, 1, 1, 0, {-10, 0, 40, 20}, {0, 0}, {-10, 0}},
        TransformCase{
            "scaled", {0, 0}, {0.5f, 0.5f}, 2, 3, 0, {-40, -30, 80, 60}, {40, 20}, {40, 30}},
        // Clockwise: the local +x axis points down on screen.
        TransformCase{"rotated 90", {0, 0}, {0, 0}, 1, 1, 90, {0, -40, 20, 40}, {40, 0}, {0, -40}},
        TransformCase{"rotated and scaled",
                      {5, 5},
                      {0.5f, 0.5f},
                      2,
                      1,
                      -90,
                      {-5, -35, 20, 80},
                      {40, 10},
                      {5, 45}},
        TransformCase{"rotated 45",
                      {0, 0},
                      {0, 0},
                      1,
                      1,
                      45,
                      {0, -40 * std::sqrt(0.5f), 60 * std::sqrt(0.5f), 60 * std::sqrt(0.5f)},
                      {40, 0},
                      {40 * std::sqrt(0.5f), -40 * std::sqrt(0.5f)}}),
    [](const auto& info) { return harness::caseName(info.param.what); });

TEST_F(NodeTest, WorldSpaceGoesThroughEveryAncestorsTransform) {
    // The parent turns and scales, not just moves: a point must pass through all of it.
    Node* outer = Node::create();
    outer->setPosition(100, 50);
    outer->setRotation(90);
    outer->setScale(2);
    Node* inner = Node::create();
    inner->setPosition(10, 0);
    inner->setScale(0.5f, 1);
    outer->addChild(inner);
    // (4, 6) -> inner scale (2, 6) -> (12, 6) in outer -> scale (24, 12) -> a clockwise
    // quarter turn (12, -24) -> (112, 26).
    Vec2 world = inner->convertToWorldSpace(Vec2(4, 6));
    EXPECT_NEAR(world.x, 112, 1e-3);
    EXPECT_NEAR(world.y, 26, 1e-3);
    // Starts from the literal point and not from the computed one, so an error in the forward
    // conversion cannot cancel out here.
    Vec2 back = inner->convertToNodeSpace(Vec2(112, 26));
    EXPECT_NEAR(back.x, 4, 1e-3);
    EXPECT_NEAR(back.y, 6, 1e-3);
}

// The box is read between the changes on purpose: a transform kept from the earlier read would
// show up as a stale box. Scaling leaves the origin at (5, 6) because the anchor is the lower left
// corner.
TEST_F(NodeTest, TransformFollowsChanges) {
    Node* node = Node::create();
    node->setContentSize(Size(10, 10));
    EXPECT_EQ(node->getBoundingBox(), Rect(0, 0, 10, 10));
    node->setPosition(5, 6);
    EXPECT_EQ(node->getBoundingBox(), Rect(5, 6, 10, 10));
    node->setScale(2);
    EXPECT_EQ(node->getBoundingBox(), Rect(5, 6, 20, 20));
    node->setContentSize(Size(1, 1));
    EXPECT_EQ(node->getBoundingBox(), Rect(5, 6, 2, 2));
}

// A node that draws one coloured quad over its content box, with the opacity it was given.
class Box : public Node {
public:
    // The first letter of the name becomes the quad's red value, so boxes drawn in one case need
    // different first letters to be told apart.
    static Box* create(const std::string& name, int z = 0) {
        Box* box = engine::initAndAutorelease(new Box());
        box->setName(name);
        box->setLocalZOrder(z);
        box->setContentSize(Size(10, 10));
        return box;
    }
    // The corners are sent through toWorld here, so the recorder holds world positions. The
    // opacity arrives with the ancestors' already multiplied in and is passed on as it is.
    void draw(engine::Renderer& renderer, const engine::AffineTransform& toWorld,
              std::uint8_t opacity) override {
        renderer.drawColoredQuad(
            {toWorld.apply({0, 0}), toWorld.apply({10, 0}), toWorld.apply({10, 10}),
             toWorld.apply({0, 10})},
            engine::Color4B{static_cast<std::uint8_t>(getName()[0]), 0, 0, opacity});
    }
};

// A child with negative z is drawn before its parent and the others after it, giving b, p, a. The
// hidden box takes its child x with it, which leaves three quads. Opacity multiplies down the
// tree: 255 through 128 gives 128, and through another 128 gives 128 * 128 / 255, about 64.
TEST_F(NodeTest, VisitDrawsInOrderWithCascadedOpacityAndSkipsHiddenSubtrees) {
    Box* parent = Box::create("p");
    parent->setOpacity(128);
    parent->setPosition(100, 0);
    Box* below = Box::create("b", -1);
    Box* above = Box::create("a", 1);
    Box* hidden = Box::create("h", 2);
    hidden->setVisible(false);
    hidden->addChild(Box::create("x"));
    above->setOpacity(128);
    parent->addChild(above, 1);
    parent->addChild(below, -1);
    parent->addChild(hidden, 2);

    harness::RecordingRenderer renderer;
    parent->visit(renderer, engine::AffineTransform::identity(), 255);
    ASSERT_EQ(renderer.quads.size(), 3u);
    EXPECT_EQ(renderer.quads[0].color.r, 'b');
    EXPECT_EQ(renderer.quads[1].color.r, 'p');
    EXPECT_EQ(renderer.quads[2].color.r, 'a');
    EXPECT_EQ(renderer.quads[0].color.a, 128);
    EXPECT_EQ(renderer.quads[2].color.a, 64);
    EXPECT_EQ(renderer.quads[2].bounds(), Rect(100, 0, 10, 10));
}

TEST_F(NodeTest, RemovingANodeStopsActionsAndCallbacksOfItsDescendants) {
    auto* scene = engine::Scene::create();
    runScene(scene);
    Node* branch = Node::create();
    Node* leaf = Node::create();
    branch->addChild(leaf);
    scene->addChild(branch);
    int calls = 0;
    leaf->schedule([&](float) { ++calls; }, "tick");
    leaf->runAction(engine::MoveBy::create(1.0f, Vec2(60, 0)));
    step(3);
    EXPECT_EQ(calls, 3);
    float x = leaf->getPositionX();
    EXPECT_GT(x, 0);

    // Removing the branch may free it along with its children, so the leaf needs a reference of
    // its own to be inspected afterwards.
    leaf->retain();
    // The plain removal cleans up: the leaf, one level below the removed node, loses its callback
    // and its action for good, unlike in the next test.
    branch->removeFromParent();
    step(3);
    EXPECT_EQ(calls, 3);
    EXPECT_FLOAT_EQ(leaf->getPositionX(), x);
    EXPECT_EQ(leaf->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(leaf->isScheduled("tick"));
    EXPECT_FALSE(leaf->isRunning());
    leaf->release();
}

TEST_F(NodeTest, RemovingWithoutCleanupPausesAndReAddingResumes) {
    auto* scene = engine::Scene::create();
    runScene(scene);
    Node* node = Node::create();
    scene->addChild(node);
    int calls = 0;
    node->schedule([&](float) { ++calls; }, "tick");
    step(2);
    node->retain();
    // Passing false keeps the callback registered but paused. The two frames spent outside the
    // scene are not counted or made up later, so the total goes from 2 to 4 once the node is back.
    node->removeFromParentAndCleanup(false);
    step(2);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(node->isScheduled("tick"));
    scene->addChild(node);
    node->release();
    step(2);
    EXPECT_EQ(calls, 4);
}

// Adding to a scene that is not yet running does not enter a node; running the scene does, down to
// the grandchild. Replacing that scene makes its nodes exit, including the one added late.
TEST_F(NodeTest, EnterAndExitReachEveryDescendant) {
    auto* scene = engine::Scene::create();
    Node* a = Node::create();
    Node* b = Node::create();
    a->addChild(b);
    scene->addChild(a);
    EXPECT_FALSE(b->isRunning());
    runScene(scene);
    EXPECT_TRUE(b->isRunning());
    engine::RefPtr<Node> late(Node::create());  // outlives the scene it is in
    b->addChild(late.get());
    EXPECT_TRUE(late->isRunning()) << "a child added to a running node enters at once";
    runScene(engine::Scene::create());
    EXPECT_FALSE(late->isRunning());
}

TEST_F(NodeTest, SceneAndLayerTakeTheVisibleSize) {
    auto* view = engine::Director::getInstance()->getView();
    // The size is set before the scene and layers are made, since they take it when created.
    view->setFrameSize(1280, 1136);
    EXPECT_EQ(engine::Scene::create()->getContentSize(), Size(1280, 1136));
    EXPECT_EQ(engine::Layer::create()->getContentSize(), Size(1280, 1136));
    EXPECT_EQ(engine::Layer::create()->getAnchorPoint(), Vec2(0, 0));
}

}  // namespace
