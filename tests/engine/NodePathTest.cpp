/*
 * Checks the two ways of finding a node by a slash-separated path. findShown searches what is on
 * screen, may skip levels between names and returns the match drawn topmost; findChild starts at a
 * given node, follows direct children only and ignores visibility. The fixture builds a scene with
 * several buttons of the same name, and each carries its own tag so a test can tell which one was
 * found. A separate group checks which path texts are accepted at all.
 */
#include "engine/scene/NodePath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineHarness.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using engine::Node;
using engine::NodePath;

namespace {

// Scene
//   Panel_root (z 0)            Panel_popup / Button_ok  (tag 1)
//   Dialog (z 5)                Panel_popup / Button_ok  (tag 2), Button_ok (tag 3, z -1)
//   Hidden (z 9, invisible)     Button_ok (tag 4)
class NodePathTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = engine::Scene::create();
        root = add(scene, "Panel_root", 0, 0);
        add(add(root, "Panel_popup", 0, 0), "Button_ok", 0, 1);
        dialog = add(scene, "Dialog", 5, 0);
        add(add(dialog, "Panel_popup", 0, 0), "Button_ok", 0, 2);
        add(dialog, "Button_ok", -1, 3);
        hidden = add(scene, "Hidden", 9, 0);
        hidden->setVisible(false);
        add(hidden, "Button_ok", 0, 4);
        runScene(scene);
    }
    // Returns the new node so calls can be nested, which builds a parent and its child in one
    // statement.
    static Node* add(Node* parent, const std::string& name, int z, int tag) {
        Node* node = Node::create();
        node->setName(name);
        node->setTag(tag);
        parent->addChild(node, z);
        return node;
    }
    static int tagOf(const std::string& path) {
        Node* node = NodePath::findShown(path);
        // No node in these tests has the tag -99, so it stands for "not found" and can't be
        // confused with a real match.
        return node ? node->getTag() : -99;
    }
    engine::Scene* scene = nullptr;
    Node* root = nullptr;
    Node* dialog = nullptr;
    Node* hidden = nullptr;
};

TEST_F(NodePathTest, TheTopmostShownMatchWins) {
    EXPECT_EQ(tagOf("Button_ok"), 2) << "the dialog's own button is drawn below the dialog";
    EXPECT_EQ(tagOf("Panel_root/Button_ok"), 1) << "any depth below the first name";
    EXPECT_EQ(tagOf("Panel_root/Panel_popup/Button_ok"), 1);
    EXPECT_EQ(tagOf("Dialog/Button_ok"), 2);
    EXPECT_EQ(tagOf("Panel_popup"), 0);
    // Both popups have tag 0, so the parent is what tells them apart.
    EXPECT_EQ(NodePath::findShown("Panel_popup")->getParent(), dialog);
    EXPECT_EQ(tagOf("Hidden/Button_ok"), -99) << "nothing of a hidden node is on screen";
    EXPECT_EQ(tagOf("Button_ok/Panel_root"), -99) << "order matters";
    EXPECT_EQ(tagOf("Nothing"), -99);

    // Each step removes or adds the topmost match. Hiding the popup leaves the dialog's own button
    // (3), hiding the dialog leaves the panel's (1), and showing the node at z 9 puts its button
    // (4) above both.
    dialog->getChildByName("Panel_popup")->setVisible(false);
    EXPECT_EQ(tagOf("Button_ok"), 3);
    dialog->setVisible(false);
    EXPECT_EQ(tagOf("Button_ok"), 1);
    hidden->setVisible(true);
    EXPECT_EQ(tagOf("Button_ok"), 4);
}

TEST_F(NodePathTest, TheOverlayIsAboveTheScene) {
    Node* overlay = Node::create();
    add(overlay, "Button_ok", 0, 7);
    engine::Director::getInstance()->setNotificationNode(overlay);
    EXPECT_EQ(tagOf("Button_ok"), 7);
    // The overlay has no Dialog, so the search goes on to the scene below it.
    EXPECT_EQ(tagOf("Dialog/Button_ok"), 2);
}

TEST_F(NodePathTest, ANameMayRepeatDownThePath) {
    // At z 20 this chain lies above everything else in the scene, so the other nodes can't affect
    // the result.
    Node* outer = add(scene, "Box", 20, 10);
    Node* inner = add(outer, "Box", 0, 11);
    add(inner, "Box", 0, 12);
    EXPECT_EQ(tagOf("Box"), 12) << "the deepest is drawn last";
    EXPECT_EQ(tagOf("Box/Box/Box"), 12);
    // Each name in a path needs a node of its own: three nested boxes can't satisfy four names.
    EXPECT_EQ(tagOf("Box/Box/Box/Box"), -99);
}

TEST(NodePathFormTest, OnlyNamesOfNameCharactersJoinedBySlashes) {
    // The last entry is 256 characters long, the greatest accepted length; the list below holds
    // one of 257, which is refused.
    for (const std::string& good :
         std::vector<std::string>{"Button_play", "Panel_root/Panel_popup/Button_close",
                                  "bubble_4.png", "a-b", std::string(256, 'x')}) {
        EXPECT_TRUE(NodePath::isWellFormed(good)) << good;
    }
    for (const std::string& bad :
         std::vector<std::string>{"", "/Button", "Button/", "A//B", "Button play", "Bü", "A;rm",
                                  "A\\B", "*", std::string(257, 'x')}) {
        EXPECT_FALSE(NodePath::isWellFormed(bad)) << bad;
        // A malformed path must simply find nothing, even with no scene set up by a fixture.
        EXPECT_EQ(NodePath::findShown(bad), nullptr) << bad;
    }
}

}  // namespace

// Screens look their widgets up level by level: every name is a direct child of the one before,
// and hidden nodes are found like any other.
TEST_F(NodePathTest, FindChildFollowsDirectChildrenShownOrNot) {
    auto tagIn = [](Node* from, const std::string& path) {
        Node* node = NodePath::findChild(from, path);
        return node ? node->getTag() : -99;
    };
    EXPECT_EQ(tagIn(scene, "Panel_root/Panel_popup/Button_ok"), 1);
    EXPECT_EQ(tagIn(scene, "Dialog/Button_ok"), 3) << "the dialog's direct child, not the popup's";
    EXPECT_EQ(tagIn(scene, "Hidden/Button_ok"), 4);
    EXPECT_EQ(tagIn(scene, "Panel_root/Button_ok"), -99) << "no skipping of levels";
    EXPECT_EQ(tagIn(scene, "Button_ok"), -99);
    // An empty path has no step to take and gives the starting node itself, while a null start
    // gives null.
    EXPECT_EQ(NodePath::findChild(dialog, ""), dialog);
    EXPECT_EQ(NodePath::findChild(nullptr, "Dialog"), nullptr);
}
