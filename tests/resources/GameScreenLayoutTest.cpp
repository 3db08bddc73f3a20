/*
 * Loads the game screen's layout file into a node tree and checks the tree against what the play
 * code takes for granted: names, kinds and draw order of nodes, board geometry, idle particle
 * systems, and timelines that leave some properties alone. The fixture reads a new tree for each
 * test and reaches into it by slash-separated paths, which the constants near the top put
 * together. The tests therefore may turn, hide or move nodes freely without affecting one another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ResourceFolderTest.h"
#include "engine/core/RefPtr.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodePath.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"

namespace {

constexpr const char* kLayout = "BubbleScene.csb";

enum class Kind { Node, Sprite, Image, Panel, BMFont, Text, Bar, Button, Particle };

// Casts are dynamic, so a node of a derived class passes as its base kind. A null node fails for
// every kind, and Kind::Node accepts anything that is not null.
bool isKind(engine::Node* node, Kind kind) {
    switch (kind) {
        case Kind::Node:
            return node != nullptr;
        case Kind::Sprite:
            return dynamic_cast<engine::Sprite*>(node) != nullptr;
        case Kind::Image:
            return dynamic_cast<engine::ui::ImageView*>(node) != nullptr;
        case Kind::Panel:
            return dynamic_cast<engine::ui::Panel*>(node) != nullptr;
        case Kind::BMFont:
            return dynamic_cast<engine::ui::TextBMFont*>(node) != nullptr;
        case Kind::Text:
            return dynamic_cast<engine::ui::Text*>(node) != nullptr;
        case Kind::Bar:
            return dynamic_cast<engine::ui::LoadingBar*>(node) != nullptr;
        case Kind::Button:
            return dynamic_cast<engine::ui::Button*>(node) != nullptr;
        case Kind::Particle:
            return dynamic_cast<engine::ParticleSystem*>(node) != nullptr;
    }
    // Reached only with a value outside the enumerators. The switch has no default, so a compiler
    // that checks enum switches can point out a kind added without a case.
    return false;
}

// Marks a row whose draw order is not checked; it must stay different from each z the table asks
// for.
constexpr int kAnyZ = -1000;

struct Wanted {
    std::string path;
    Kind kind;
    int z = kAnyZ;
};

// Each prefix ends in a slash and builds on an earlier one, so their order matters. kDogi becomes
// "Panel_game/Panel_bubble/Panel_dogi/".
const std::string kGame = "Panel_game/";
const std::string kBoard = kGame + "Panel_bubble/";
const std::string kDogi = kBoard + "Panel_dogi/";
const std::string kTop = kGame + "Panel_top/";
const std::string kBottom = kGame + "Panel_bottom/";

// The play layer finds every one of these by name, level by level, and uses it as its kind.
std::vector<Wanted> gameScreenNodes() {
    // Parents stand before their children. The test stops at the first missing node, so a lost
    // panel is reported by its own path and not by that of a child.
    std::vector<Wanted> nodes = {
        {"Panel_game", Kind::Panel},
        {kGame + "Image_bg", Kind::Sprite},
        {kGame + "Panel_bubble", Kind::Panel},
        {kBoard + "Image_cannon_base", Kind::Image, 9},
        {kBoard + "Image_cannon", Kind::Sprite, 11},
        {kBoard + "Image_cannon/Bubble_current", Kind::Node},
        {kBoard + "Image_next_board", Kind::Image, 10},
        {kBoard + "Image_next", Kind::Image},
        {kBoard + "Image_next_board2", Kind::Image, 10},
        {kBoard + "Image_next2", Kind::Image},
        {kBoard + "Image_next2_lock", Kind::Image, 12},
        {kBoard + "Particle_next2", Kind::Particle},
        {kBoard + "Label_left_bubble", Kind::BMFont, 13},
        {kBoard + "Panel_exchange", Kind::Panel},
        {kBoard + "Image_ship_langan", Kind::Image, 6},
        {kBoard + "Image_ship_board", Kind::Image, 6},
        {kBoard + "Panel_dogi", Kind::Panel, 6},
        {kDogi + "Image_dogi", Kind::Sprite},
        {kDogi + "Sprite_dogi_idle", Kind::Sprite},
        {kDogi + "Sprite_dogi_win", Kind::Sprite},
        {kDogi + "Sprite_dogi_lost", Kind::Sprite},
        {kDogi + "Sprite_dogi_shoot", Kind::Sprite},
        {kBoard + "Sprite_lighting", Kind::Sprite},
        {kBoard + "Sprite_bomb", Kind::Sprite},
        {kGame + "Panel_top", Kind::Panel},
        {kTop + "Label_score", Kind::BMFont},
        {kTop + "Bar_score", Kind::Bar},
        {kTop + "Image_bone", Kind::Image},
        {kTop + "Image_bone/Particle_bone", Kind::Particle},
        {kTop + "Label_getbone", Kind::BMFont},
        {kGame + "Panel_bottom", Kind::Panel},
        {kBottom + "Button_menu", Kind::Button},
    };
    // Three panels with four nodes each add twelve rows. This Panel_exchange sits under the bottom
    // panel and is a different node from the one of that name on the board.
    for (const auto& [panel, button] : {std::pair{"Panel_rainbow", "Button_colorfull"},
                                        std::pair{"Panel_addbubble", "Button_addbubble"},
                                        std::pair{"Panel_exchange", "Button_exchange"}}) {
        const std::string p = kBottom + panel;
        nodes.push_back({p, Kind::Panel});
        nodes.push_back({p + "/" + button, Kind::Button});
        nodes.push_back({p + "/Image_num_bg", Kind::Image});
        nodes.push_back({p + "/Image_num_bg/Text_num", Kind::Text});
    }
    return nodes;
}

class GameScreenLayoutTest : public ResourceFolderTest {
protected:
    void SetUp() override {
        ResourceFolderTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use root_
        // without checking it.
        root_ = engine::LayoutReader::createNode(kLayout);
        ASSERT_NE(root_.get(), nullptr);
    }
    void TearDown() override {
        // Lets go of the tree before the base class tears down; the member's own destructor would
        // run only after that.
        root_ = nullptr;
        ResourceFolderTest::TearDown();
    }

    // Gives null when the path leads nowhere. The pointer holds no reference of its own, so it is
    // good only while root_ keeps the tree.
    engine::Node* at(const std::string& path) {
        return engine::NodePath::findChild(root_.get(), path);
    }

    // Plays timeline `index` from frame 0 to its end on the tree.
    void playThrough(int index) {
        engine::RefPtr<engine::Timeline> timeline = engine::Timeline::create(kLayout, index);
        // This leaves only the helper: the failure is recorded, but the calling test goes on.
        ASSERT_NE(timeline.get(), nullptr) << "timeline " << index;
        timeline->startWithTarget(root_.get());
        timeline->gotoFrameAndPlay(0, false);
        // The bound is inclusive, so a duration of 30 gets 31 steps of a sixtieth of a second and
        // the last frame is applied too.
        for (int frame = 0; frame <= timeline->getDuration(); ++frame) timeline->step(1.0f / 60);
    }

    engine::RefPtr<engine::Node> root_;
};

}  // namespace

TEST_F(GameScreenLayoutTest, HoldsEveryNodeThePlayLayerFindsAsItsKind) {
    for (const Wanted& w : gameScreenNodes()) {
        engine::Node* node = at(w.path);
        ASSERT_NE(node, nullptr) << w.path << " is missing";
        // Kind and order are checked without stopping, so one run lists all such mismatches up to
        // the first missing node.
        EXPECT_TRUE(isKind(node, w.kind)) << w.path << " is of the wrong kind";
        if (w.z != kAnyZ) {
            EXPECT_EQ(node->getLocalZOrder(), w.z) << w.path;
        }
    }
}

// R = board width / 22 must be the bubbles' radius; the shot bubble sits on the cannon's pivot
// so that turning the cannon leaves it in place; the exchange area covers both waiting boards.
TEST_F(GameScreenLayoutTest, BoardGeometryFitsTheBubbles) {
    engine::Node* board = at(kGame + "Panel_bubble");
    engine::Node* cannon = at(kBoard + "Image_cannon");
    engine::Node* slot = at(kBoard + "Image_cannon/Bubble_current");
    ASSERT_TRUE(board && cannon && slot);
    EXPECT_FLOAT_EQ(board->getContentSize().width, 640.0f);

    // The slot's origin goes through world space into the board's space, where the cannon's
    // position is also given, the cannon being the board's child. A slot off the pivot by some
    // distance would circle around it as the cannon turns. Both directions of turn are tried.
    for (float rotation : {0.0f, -75.0f, 40.0f}) {
        cannon->setRotation(rotation);
        const engine::Vec2 inBoard = board->convertToNodeSpace(slot->convertToWorldSpace({0, 0}));
        EXPECT_NEAR(inBoard.x, cannon->getPosition().x, 0.01f) << rotation;
        EXPECT_NEAR(inBoard.y, cannon->getPosition().y, 0.01f) << rotation;
    }

    // The tenth row, where a tall level is scrolled to, leaves at least three rows of room above
    // the line under which a landed shot is thrown away (three radii above the cannon).
    const float r = 640.0f / 22.0f;
    // Rows of touching circles lie r times the square root of 3 apart, here 29.09 * 1.732 = about
    // 50.39.
    const float rowHeight = r * 1.7320508f;
    // The first row's centre is one radius below the top edge and the tenth is nine rows further
    // down. With the three spare rows and three radii, the board's top must be at least about 721
    // above the cannon.
    const float tenthRow = board->getContentSize().height - r - 9 * rowHeight;
    EXPECT_GE(tenthRow - 3 * rowHeight, cannon->getPosition().y + 3 * r);

    engine::Node* area = at(kBoard + "Panel_exchange");
    ASSERT_NE(area, nullptr);
    // The box below takes the node's position as its lower left corner, which holds only with this
    // anchor.
    EXPECT_EQ(area->getAnchorPoint(), engine::Vec2(0, 0));
    const engine::Rect box(area->getPosition(), area->getContentSize());
    for (const char* name : {"Image_next_board", "Image_next_board2"}) {
        EXPECT_TRUE(box.containsPoint(at(kBoard + name)->getPosition())) << name;
    }
    // The area must not reach over the cannon's pivot either.
    EXPECT_FALSE(box.containsPoint(cannon->getPosition()));
}

// Both bursts wait for the code: a system that emits on its own would sparkle at the start.
TEST_F(GameScreenLayoutTest, ParticleBurstsWaitUntilReset) {
    for (const std::string& path : {kBoard + "Particle_next2", kTop + "Image_bone/Particle_bone"}) {
        auto* particles = dynamic_cast<engine::ParticleSystem*>(at(path));
        // The cast gives null for a missing node as well as for one of another class, so this one
        // check covers both.
        ASSERT_NE(particles, nullptr) << path;
        EXPECT_FALSE(particles->isActive()) << path;
    }
}

// The code chooses which mascot figure shows and where the effects play: the timelines animate
// the figures and the effects but never switch a figure on or off or move an effect away.
TEST_F(GameScreenLayoutTest, TimelinesLeaveVisibilityAndEffectPlacesToTheCode) {
    const std::vector<std::string> figures = {"Image_dogi", "Sprite_dogi_idle", "Sprite_dogi_win",
                                              "Sprite_dogi_lost", "Sprite_dogi_shoot"};
    // Each figure takes a turn as the only visible one. A single pass would miss a timeline that
    // sets a figure to the state it already has; with five passes each figure is tested both shown
    // and hidden.
    for (const std::string& shown : figures) {
        for (const std::string& figure : figures) at(kDogi + figure)->setVisible(figure == shown);
        playThrough(0);
        for (const std::string& figure : figures)
            EXPECT_EQ(at(kDogi + figure)->isVisible(), figure == shown) << shown << ", " << figure;
    }

    // A place picked by the test, so a timeline that sets an effect's position shows up as a
    // difference.
    const engine::Vec2 place(123, 456);
    for (const char* effect : {"Sprite_lighting", "Sprite_bomb"}) {
        at(kBoard + effect)->setPosition(place);
        at(kBoard + effect)->setVisible(true);
    }
    playThrough(1);
    for (const char* effect : {"Sprite_lighting", "Sprite_bomb"}) {
        EXPECT_EQ(at(kBoard + effect)->getPosition(), place) << effect;
        EXPECT_TRUE(at(kBoard + effect)->isVisible()) << effect;
    }
}
