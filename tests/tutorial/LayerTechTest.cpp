/*
 * Runs the tutorial overlay inside the launched game and checks what each hint shows, how it moves
 * and that touches pass through it. A test adds an overlay to the running scene, notes the
 * layout's own positions where it needs them, calls showTech() with a hint number, and then steps
 * time and reads the nodes. Hints 1 to 8 exist; number 5 uses the second panel and plays a
 * miniature wheel, the others use the first. Where a test covers several hints, it removes each
 * overlay before adding the next, so nothing carries over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/DataCenter.h"
#include "engine/action/ActionManager.h"
#include "engine/device/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "game/GameHarness.h"
#include "play/BBubble.h"
#include "text/BubbleLanguage.h"
#include "tutorial/LayerTech.h"

namespace {

// The square root of 3. Times the bubble radius it gives the distance between rows of touching
// bubbles packed in a honeycomb: 29 * 1.732 is about 50.2, less than the bubble's width of 58.
constexpr float kRowHeight = 1.7320508f;

// The overlay over the running game, as the play layer adds it.
class LayerTechTest : public GameTest {
protected:
    // The override is set before launch(), so that the game starts in English; the tests compare
    // with texts of language 0.
    void SetUp() override {
        GameTest::SetUp();
        engine::Device::setLanguageOverride("en");
        launch();
    }
    void TearDown() override {
        GameTest::TearDown();
        engine::Device::clearLanguageOverride();
    }

    // The scene holds the overlay from here on, so the returned pointer is meant for use until the
    // test removes the overlay.
    LayerTech* addOverlay() {
        LayerTech* tech = LayerTech::create();
        EXPECT_NE(tech, nullptr);
        runningScene()->addChild(tech);
        return tech;
    }

    static engine::Node* popup(LayerTech* tech) {
        return findNode(tech, "TechLayer/Panel_root/Panel_popup");
    }
    // The path starts at the popup panel. A missing node is recorded as a failure but still
    // returned as null, so the path in the message is the first thing to look at.
    static engine::Node* part(LayerTech* tech, const std::string& path) {
        engine::Node* node = findNode(popup(tech), path);
        EXPECT_NE(node, nullptr) << path;
        return node;
    }
    // A missing label comes back as a marker text, so the comparison fails readably instead of
    // following a null pointer.
    static std::string label(LayerTech* tech, const std::string& panel) {
        auto* text = dynamic_cast<engine::ui::Text*>(part(tech, panel + "/Image_tech/Label1"));
        return text != nullptr ? text->getString() : "<no label>";
    }
    // World coordinates let positions be compared while parent nodes turn, when a bubble's
    // position within its parent need not change at all.
    static engine::Vec2 centreInWorld(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    // The shot is the one bubble drawn below the wheel's (z 0 against 5).
    static BBubble* shotOn(engine::Node* stage) {
        BBubble* shot = nullptr;
        for (BBubble* bubble : bubblesOn(stage)) {
            if (bubble->getLocalZOrder() == 0) {
                // A second bubble at z 0 is reported here, since the shot could then no longer be
                // told from the wheel.
                EXPECT_EQ(shot, nullptr);
                shot = bubble;
            }
        }
        return shot;
    }
    // Looks at direct children only and keeps their order, so two calls on an unchanged stage give
    // equal lists.
    static std::vector<BBubble*> bubblesOn(engine::Node* stage) {
        std::vector<BBubble*> bubbles;
        for (engine::Node* child : stage->getChildren()) {
            if (auto* bubble = dynamic_cast<BBubble*>(child)) {
                bubbles.push_back(bubble);
            }
        }
        return bubbles;
    }
};

TEST_F(LayerTechTest, EachHintShowsItsPanelTextAndParts) {
    struct Case {
        int number;
        const char* key;
        const char* panel;
        bool hand;
        bool circle;
        bool line;
        bool line2;
    };
    // Hint 5 is the one on the second panel, so its four flags are not compared; they describe
    // parts of the first panel.
    const Case cases[] = {
        {1, "TEXT_HELP_TAP", "Panel1", true, true, false, false},
        {2, "TEXT_HELP_HOLD", "Panel1", true, false, false, false},
        {3, "TEXT_HELP_AIM", "Panel1", false, false, false, true},
        {4, "TEXT_HELP_EXCHANGE", "Panel1", true, true, true, false},
        {5, "TEXT_HELP_ROTATE", "Panel2", false, false, false, false},
        {6, "TEXT_HELP_RAINBOW", "Panel1", true, true, false, false},
        {7, "TEXT_HELP_3EXCHANGE", "Panel1", true, true, false, false},
        {8, "TEXT_HELP_ADDBUBBLE", "Panel1", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        LayerTech* tech = addOverlay();
        tech->showTech(c.number);
        const bool first = std::string(c.panel) == "Panel1";
        EXPECT_EQ(part(tech, "Panel1")->isVisible(), first);
        EXPECT_EQ(part(tech, "Panel2")->isVisible(), !first);
        EXPECT_EQ(label(tech, c.panel), BubbleLanguage::textFor(c.key, 0));
        // Without this, a key missing from the table and an empty label would agree and pass.
        EXPECT_FALSE(BubbleLanguage::textFor(c.key, 0).empty());
        if (first) {
            EXPECT_EQ(part(tech, "Panel1/ImageHand")->isVisible(), c.hand);
            EXPECT_EQ(part(tech, "Panel1/ImageCircle")->isVisible(), c.circle);
            EXPECT_EQ(part(tech, "Panel1/ImageLine")->isVisible(), c.line);
            EXPECT_EQ(part(tech, "Panel1/ImageLine2")->isVisible(), c.line2);
        }
        tech->removeFromParent();
    }
}

TEST_F(LayerTechTest, OtherNumbersShowNothing) {
    // 0 and 9 lie just outside the valid hints 1 to 8.
    for (int number : {0, 9, -1}) {
        LayerTech* tech = addOverlay();
        tech->showTech(number);
        EXPECT_FALSE(part(tech, "Panel1")->isVisible()) << number;
        EXPECT_FALSE(part(tech, "Panel2")->isVisible()) << number;
        tech->removeFromParent();
    }
}

TEST_F(LayerTechTest, TextPlateSpeaksEveryLanguageInItsFont) {
    for (int language : {0, 1, 19, 8, 9}) {
        SCOPED_TRACE(language);
        // The list follows the order in which changeLan() cycles, so each language is at most one
        // call away. A code outside the cycle would never be reached, and the loop would not end.
        while (DataCenter::getInstance()->getLan() != language) {
            DataCenter::getInstance()->changeLan();
        }
        LayerTech* tech = addOverlay();
        tech->showTech(2);
        auto* text = dynamic_cast<engine::ui::Text*>(part(tech, "Panel1/Image_tech/Label1"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getString(), BubbleLanguage::textFor("TEXT_HELP_HOLD", language));
        EXPECT_EQ(text->getFontName(), BubbleLanguage::fontFileFor(language));
        EXPECT_NE(text->getRenderedTexture(), nullptr);
        tech->removeFromParent();
    }
}

// The hand presses for 1 s, then the ripple spreads for 0.5 s, and again.
TEST_F(LayerTechTest, TapLoopPressesThenRipplesForEver) {
    LayerTech* tech = addOverlay();
    tech->showTech(1);
    engine::Node* hand = part(tech, "Panel1/ImageHand");
    engine::Node* circle = part(tech, "Panel1/ImageCircle");
    EXPECT_FLOAT_EQ(hand->getScale(), 1.5f);
    EXPECT_FLOAT_EQ(circle->getScale(), 0.0f);
    stepSeconds(0.5f);
    EXPECT_NEAR(hand->getScale(), 1.25f, 0.02f);
    EXPECT_FLOAT_EQ(circle->getScale(), 0.0f);
    stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(hand->getScale(), 1.0f);
    stepSeconds(0.25f);
    EXPECT_NEAR(circle->getScale(), 0.5f, 0.04f);
    stepSeconds(0.25f);
    // The ripple has spread and the next press has begun.
    EXPECT_NEAR(hand->getScale(), 1.5f, 0.02f);
    EXPECT_FLOAT_EQ(circle->getScale(), 0.0f);
    // Two more rounds of 1.5 s end at the same point of the loop, which shows that it repeats
    // without drifting.
    stepSeconds(3.0f);
    EXPECT_NEAR(hand->getScale(), 1.5f, 0.02f);
}

TEST_F(LayerTechTest, HoldSweepsTheHandRightAndLeftAboutItsPlace) {
    LayerTech* tech = addOverlay();
    engine::Node* hand = part(tech, "Panel1/ImageHand");
    // The place is read before the hint starts, because the sweep is measured from where the
    // layout puts the hand.
    const engine::Vec2 home = hand->getPosition();
    tech->showTech(2);
    // One sweep takes 2 s: right at 0.5 s, home at 1 s, left at 1.5 s and home at 2 s. The fifth
    // reading, at 2.5 s, shows the second round starting the same way.
    const float expected[] = {100, 0, -100, 0, 100};
    for (float dx : expected) {
        stepSeconds(0.5f);
        EXPECT_NEAR(hand->getPositionX() - home.x, dx, 0.5f);
        EXPECT_FLOAT_EQ(hand->getPositionY(), home.y);
    }
}

TEST_F(LayerTechTest, AimShowsTheGuideAndAWigglingBoneBesideIt) {
    LayerTech* tech = addOverlay();
    engine::Node* line2 = part(tech, "Panel1/ImageLine2");
    const engine::Vec2 home = line2->getPosition();
    tech->showTech(3);
    EXPECT_EQ(line2->getPosition(), home + engine::Vec2(-10, -20));
    BBubble* bone = nullptr;
    // The bone is a child of the popup itself and not of Panel1, so the search runs over the
    // popup's children.
    for (engine::Node* child : popup(tech)->getChildren()) {
        if (auto* bubble = dynamic_cast<BBubble*>(child)) {
            bone = bubble;
        }
    }
    ASSERT_NE(bone, nullptr);
    EXPECT_EQ(bone->getBubbleType(), BUBBLE_BONE_FLYING);
    // The bone is placed from the guide's shifted position: 70 to the left of it, which is 80 left
    // and 20 below the guide's place in the layout.
    EXPECT_EQ(bone->getPosition(), line2->getPosition() - engine::Vec2(70, 0));
    stepSeconds(0.1f);
    EXPECT_NEAR(bone->getRotation(), -30.0f, 0.5f);
    stepSeconds(0.1f);
    EXPECT_NEAR(bone->getRotation(), 0.0f, 0.5f);
    // The reading at 0.9 s matches the one at 0.1 s, so the wiggle goes on after its first swing.
    stepSeconds(0.7f);
    EXPECT_NEAR(bone->getRotation(), -30.0f, 0.5f);
}

// The guides pulse: over every 2 s their tint runs from dark up to white, so a white guide
// blinks on the board for as long as the hint shows.
TEST_F(LayerTechTest, AimGuidesPulseEveryTwoSeconds) {
    for (int number : {3, 4}) {
        SCOPED_TRACE(number);
        LayerTech* tech = addOverlay();
        tech->showTech(number);
        engine::Node* guide = part(tech, number == 3 ? "Panel1/ImageLine2" : "Panel1/ImageLine");
        ASSERT_TRUE(guide->isVisible());
        for (int cycle = 0; cycle < 5; ++cycle) {
            int darkest = 255;
            int brightest = 0;
            // 120 frames make one 2 s pulse. The window need not start with the pulse, because a
            // stretch of that length meets both its dark and its bright end. The extremes start
            // from the opposite limits, so the first frame replaces both.
            for (int frame = 0; frame < 120; ++frame) {
                step(1);
                const engine::Color3B c = guide->getColor();
                darkest = std::min(darkest, static_cast<int>(c.r));
                brightest = std::max(brightest, static_cast<int>(c.r));
            }
            EXPECT_LT(darkest, 100) << "cycle " << cycle;
            EXPECT_GT(brightest, 200) << "cycle " << cycle;
        }
        tech->removeFromParent();
    }
}

// The exchange hint and the booster hints move the hand and its ripple to what they point at;
// the booster hints show the booster beside the hand, under it.
TEST_F(LayerTechTest, PointingHintsMoveTheHandAndShowTheBooster) {
    // A picture type of -1 marks a hint that adds no picture. Offsets are relative: the hand's to
    // its place in the layout, the picture's to the hand after its move. For hint 6 the picture
    // therefore ends at home + (-170, -635).
    struct Case {
        int number;
        engine::Vec2 offset;
        int pictureType;  // a bubble's type, or 0 for a sprite of `frame`
        const char* frame;
        engine::Vec2 pictureOffset;
    };
    const Case cases[] = {
        {4, {100, -550}, -1, "", {}},
        {6, {-120, -680}, BUBBLE_RAINBOW, "", {-50, 45}},
        {7, {80, -680}, 0, "Exchange_3.png", {-50, 40}},
        {8, {-20, -680}, 0, "Treasure_Chest.png", {-50, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        LayerTech* tech = addOverlay();
        engine::Node* panel = part(tech, "Panel1");
        engine::Node* hand = part(tech, "Panel1/ImageHand");
        engine::Node* circle = part(tech, "Panel1/ImageCircle");
        const engine::Vec2 handHome = hand->getPosition();
        const engine::Vec2 circleHome = circle->getPosition();
        // Counted before the hint opens, so that the one added picture can be told from the
        // layout's own children.
        const size_t before = panel->getChildrenCount();
        tech->showTech(c.number);
        EXPECT_EQ(hand->getPosition(), handHome + c.offset);
        EXPECT_EQ(circle->getPosition(), circleHome + c.offset);
        if (c.pictureType < 0) {
            EXPECT_EQ(panel->getChildrenCount(), before);
        } else {
            ASSERT_EQ(panel->getChildrenCount(), before + 1);
            EXPECT_EQ(hand->getLocalZOrder(), 2);
            EXPECT_EQ(circle->getLocalZOrder(), 1);
            engine::Node* picture = nullptr;
            for (engine::Node* child : panel->getChildren()) {
                // The parts of the layout are found by name, while the added picture has none, and
                // that is how it is recognised.
                if (child->getName().empty()) {
                    picture = child;
                }
            }
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->getPosition(), hand->getPosition() + c.pictureOffset);
            // Together with the two values above, this fixes the drawing order: picture at the
            // back, then the circle, then the hand.
            EXPECT_LT(picture->getLocalZOrder(), circle->getLocalZOrder());
            if (c.pictureType > 0) {
                auto* bubble = dynamic_cast<BBubble*>(picture);
                ASSERT_NE(bubble, nullptr);
                EXPECT_EQ(bubble->getBubbleType(), c.pictureType);
            } else {
                auto* sprite = dynamic_cast<engine::Sprite*>(picture);
                ASSERT_NE(sprite, nullptr);
                EXPECT_NE(sprite->getSpriteFrame(), nullptr) << c.frame;
                EXPECT_GT(sprite->getContentSize().width, 0.0f);
            }
        }
        tech->removeFromParent();
    }
}

// The stage shows level 3's wheel, a red bubble flies into it for 1 s, then the whole
// miniature turns once counter-clockwise in 2 s and stands where it started.
TEST_F(LayerTechTest, WheelDemonstrationBuildsLevelThreeShootsAndTurnsOnce) {
    LayerTech* tech = addOverlay();
    tech->showTech(5);
    engine::Node* stage = part(tech, "Panel2/Panel_turn");
    EXPECT_EQ(stage->getChildrenCount(), 0u);
    // At 60 frames a second one frame lasts about 0.017 s, which is enough to pass the 0.01 s
    // delay.
    step(1);  // the first run comes 0.01 s after the hint opens

    size_t cells = 0;
    for (const std::vector<int>& row :
         DataCenter::getInstance()->getLevelConfig(3)->bubbleMatrix()) {
        // Only the first 11 columns of a row count, and a zero is an empty cell. The stage must
        // then hold one bubble per filled cell, the hub among them, plus the shot.
        for (size_t j = 0; j < row.size() && j < 11; ++j) {
            cells += row[j] != 0 ? 1 : 0;
        }
    }
    ASSERT_GT(cells, 20u);
    std::vector<BBubble*> bubbles = bubblesOn(stage);
    ASSERT_EQ(bubbles.size(), cells + 1);
    const float r = 29.0f;
    const float height = stage->getBoundingBox().size.height;
    BBubble* hub = nullptr;
    BBubble* shot = shotOn(stage);
    ASSERT_NE(shot, nullptr);
    for (BBubble* bubble : bubbles) {
        if (bubble->getBubbleType() == BUBBLE_STEERING) {
            hub = bubble;
        }
    }
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->getPos(), (Pos{16, 15}));
    // With a radius of 29 the hub stands at x = 319, and about 330.4 below the top of the stage:
    // six row steps of 50.2 and one radius.
    EXPECT_EQ(hub->getPosition(), engine::Vec2(2 * r * 5.5f, height - 6 * r * kRowHeight - r));
    EXPECT_EQ(shot->getBubbleType(), BUBBLE_RED);
    EXPECT_EQ(shot->getPosition(), engine::Vec2(320, 100));

    stepSeconds(1.0f);
    // The landing place is x = 580, one row step below the hub. The shot gets there from (320,
    // 100), so it crosses a good part of the stage in its second of flight.
    const engine::Vec2 landing(r * 10 * 2, height - r * 7 * kRowHeight - r);
    EXPECT_LT(centreInWorld(shot).distance(stage->convertToWorldSpace(landing)), 0.5f);

    std::vector<engine::Vec2> before;
    for (BBubble* bubble : bubbles) {
        before.push_back(centreInWorld(bubble));
    }
    const engine::Vec2 hubAt = centreInWorld(hub);
    const engine::Vec2 shotAt = centreInWorld(shot);
    // Equal distances alone would also hold for a wheel that stood still, so the check on the shot
    // below proves that it has turned.
    stepSeconds(1.0f);
    // Half way round every bubble keeps its distance to the hub; the shot has moved.
    for (size_t i = 0; i < bubbles.size(); ++i) {
        EXPECT_NEAR(centreInWorld(bubbles[i]).distance(hubAt), before[i].distance(hubAt), 0.5f);
    }
    EXPECT_GT(centreInWorld(shot).distance(shotAt), 20.0f);
    stepSeconds(1.0f);
    for (size_t i = 0; i < bubbles.size(); ++i) {
        EXPECT_LT(centreInWorld(bubbles[i]).distance(before[i]), 0.5f) << i;
        // Positions look the same after a full turn as before it, so the rotation of -360 is what
        // shows one whole turn, and its direction.
        EXPECT_NEAR(bubbles[i]->getRotation(), -360.0f, 0.01f) << i;
    }
}

// Every run builds its miniature on an empty stage, so only one ever shows.
TEST_F(LayerTechTest, WheelDemonstrationShowsOneMiniatureAtATime) {
    LayerTech* tech = addOverlay();
    tech->showTech(5);
    engine::Node* stage = part(tech, "Panel2/Panel_turn");
    step(1);
    const size_t one = stage->getChildrenCount();
    ASSERT_GT(one, 0u);
    for (int run = 1; run <= 3; ++run) {
        // A new run starts every 5 s. The first reading comes half a second before the change and
        // the second just after it, so a miniature that was left behind, or built too early, would
        // raise the count.
        stepSeconds(4.5f);
        EXPECT_EQ(stage->getChildrenCount(), one) << run;
        stepSeconds(0.5f);
        EXPECT_EQ(stage->getChildrenCount(), one) << run;
        // A new run starts with the shot at the foot of the stage again.
        BBubble* shot = shotOn(stage);
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->getBubbleType(), BUBBLE_RED);
        // The shot starts at y = 100, and the limit leaves room for the first frames of its
        // flight.
        EXPECT_LT(shot->getPositionY(), 200.0f) << run;
    }
}

// The demonstration is an animation like any other: stopping every action (as --freeze-at
// does) holds the miniature where it stands, mid-turn, and no new run replaces it.
TEST_F(LayerTechTest, WheelDemonstrationStandsStillWhenTheActionsStop) {
    LayerTech* tech = addOverlay();
    tech->showTech(5);
    engine::Node* stage = part(tech, "Panel2/Panel_turn");
    // The flight takes the first second, so at 1.5 s the wheel is about a quarter of the way
    // through its turn.
    stepSeconds(1.5f);
    const std::vector<BBubble*> bubbles = bubblesOn(stage);
    ASSERT_FALSE(bubbles.empty());
    engine::Director::getInstance()->getActionManager()->pauseAllTargets();
    std::vector<float> turns;
    for (BBubble* bubble : bubbles) turns.push_back(bubble->getRotation());
    ASSERT_NE(turns.front(), 0.0f) << "mid-turn";
    // Six seconds is longer than the 5 s between runs, so a new run driven by something other than
    // the actions would have replaced the bubbles by now.
    stepSeconds(6.0f);
    // The lists hold pointers, so equality means the very same bubbles in the same order, not just
    // equally many.
    ASSERT_EQ(bubblesOn(stage), bubbles);
    for (std::size_t i = 0; i < bubbles.size(); ++i)
        EXPECT_EQ(bubbles[i]->getRotation(), turns[i]) << i;
}

// A touch on the board goes through the hint: the overlay claims nothing.
TEST_F(LayerTechTest, TouchesGoThroughTheOverlay) {
    // The board covers the whole screen and is added before the overlays, so they lie in front of
    // it and a touch has to get past them. Its listener counts finished taps only.
    auto* board = engine::ui::Panel::create();
    board->setContentSize({640, 1136});
    board->setTouchEnabled(true);
    int ended = 0;
    board->addTouchEventListener([&ended](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        ended += type == engine::ui::Widget::TouchEventType::ENDED ? 1 : 0;
    });
    runningScene()->addChild(board);
    // These two hints show the first and the second panel, so both are tried as obstacles.
    for (int number : {1, 5}) {
        LayerTech* tech = addOverlay();
        tech->showTech(number);
        // Lets the wheel demonstration put its bubbles on the stage, so they are in the way too
        // when the taps come.
        step(1);
        tap({320, 500});
        tap({280, 735});
        tech->removeFromParent();
    }
    // Two hints with two taps each; a smaller count would mean that the overlay had kept a touch.
    EXPECT_EQ(ended, 4);
}

}  // namespace
