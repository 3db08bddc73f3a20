// The tutorial hints in play: the right hint for the level and the shots fired, gone as soon as
// the player acts, and never in the way of aiming.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PlayLayerTest.h"
#include "app/SceneManager.h"
#include "data/DataCenter.h"
#include "engine/device/Device.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "play/BBubble.h"
#include "screens/LayerBubbleMenu.h"
#include "screens/LayerBubbleQuitLevel.h"
#include "screens/LayerLevelLost.h"
#include "screens/LayerLevelWin.h"
#include "text/BubbleLanguage.h"
#include "tutorial/LayerTech.h"

namespace {

constexpr int B = BUBBLE_BLUE, G = BUBBLE_GREEN, R = BUBBLE_RED, Y = BUBBLE_YELLOW;

class PlayTutorialTest : public PlayLayerTest {
protected:
    void SetUp() override {
        PlayLayerTest::SetUp();
        engine::Device::setLanguageOverride("en");
    }
    void TearDown() override {
        PlayLayerTest::TearDown();
        engine::Device::clearLanguageOverride();
    }

    // A board no shot can clear a group of, so every shot just lands.
    LayerBubbleLine* playLevel(int id) {
        FixtureLevel l;
        l.id = id;
        l.rows = {{B, G, B, G, B, G, B, G, B, G, B}};
        l.shooters = {Y, R, Y, R, Y, R};
        return play(l, R"({"currentLevel":30,"coinNum":30,"lifeNum":5,"bColorfulCount":5,)"
                       R"("bAddBubbleCount":5,"bThreeExchangeCount":5})");
    }
    LayerTech* hint() {
        LayerTech* found = nullptr;
        for (engine::Node* child : layer().getChildren()) {
            if (auto* tech = dynamic_cast<LayerTech*>(child)) {
                EXPECT_EQ(found, nullptr) << "two hints at once";
                found = tech;
            }
        }
        return found;
    }
    // The text the hint shows, or "" with none.
    std::string hintText() {
        LayerTech* tech = hint();
        if (tech == nullptr)
            return "";
        for (const char* panel : {"Panel1", "Panel2"}) {
            engine::Node* node =
                findNode(tech, std::string("TechLayer/Panel_root/Panel_popup/") + panel);
            if (node != nullptr && node->isVisible()) {
                auto* label = dynamic_cast<engine::ui::Text*>(findNode(node, "Image_tech/Label1"));
                return label ? label->getString() : "<no label>";
            }
        }
        return "<nothing shown>";
    }
    static std::string textOf(const char* key) { return BubbleLanguage::getLanguageText(key); }
    // The place of a node among the play layer's children in drawing order, -1 when absent.
    int drawnAt(const engine::Node* node) {
        const auto& children = layer().getChildren();
        for (size_t i = 0; i < children.size(); ++i) {
            if (children[i] == node)
                return static_cast<int>(i);
        }
        return -1;
    }
    template <typename Dialog>
    Dialog* dialog() {
        for (engine::Node* child : layer().getChildren()) {
            if (auto* found = dynamic_cast<Dialog*>(child))
                return found;
        }
        return nullptr;
    }
    void openMenu() {
        engine::Node* button = findNode(game(), "Panel_bottom/Button_menu");
        ASSERT_NE(button, nullptr);
        tap(centreOf(button));
    }
    engine::Vec2 centreOf(engine::Node* node) {
        return node->convertToWorldSpace(
            {node->getContentSize().width / 2, node->getContentSize().height / 2});
    }
};

TEST_F(PlayTutorialTest, TheHintFollowsTheLevelAndTheShotsFired) {
    struct Case {
        int level;
        int shots;
        const char* key;  // null: no hint
    };
    const Case cases[] = {
        {1, 0, "TEXT_HELP_TAP"},
        {1, 1, "TEXT_HELP_HOLD"},
        {1, 2, "TEXT_HELP_AIM"},
        {1, 3, nullptr},
        {2, 0, "TEXT_HELP_EXCHANGE"},
        {2, 1, nullptr},
        {3, 0, "TEXT_HELP_ROTATE"},
        {4, 0, nullptr},
        {6, 0, "TEXT_HELP_RAINBOW"},
        {6, 1, nullptr},
        {9, 0, "TEXT_HELP_3EXCHANGE"},
        {9, 1, "TEXT_HELP_ADDBUBBLE"},
        {9, 2, nullptr},
        {10, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.shots << " shots");
        ASSERT_NE(playLevel(c.level), nullptr);
        for (int i = 0; i < c.shots; ++i) {
            shootAt(60 + 20 * i);
            settle();
            ASSERT_EQ(layer().getGameStatus(), GAME_STATUS_READY);
        }
        ASSERT_EQ(layer().getShotsFired(), c.shots);
        if (c.key == nullptr) {
            EXPECT_EQ(hint(), nullptr);
        } else {
            EXPECT_EQ(hintText(), textOf(c.key));
        }
        TearDown();
        SetUp();
    }
}

// The hint stays while the player aims through it and goes when the touch that shoots ends.
TEST_F(PlayTutorialTest, AimingGoesOnUnderTheHintAndTheShotRemovesIt) {
    ASSERT_NE(playLevel(1), nullptr);
    ASSERT_NE(hint(), nullptr);
    const float before = findNode(layer().getBoardPanel(), "Image_cannon")->getRotation();
    touchBegan(toWorld(aimPoint(45)));
    step();
    EXPECT_NE(hint(), nullptr);
    EXPECT_NE(findNode(layer().getBoardPanel(), "Image_cannon")->getRotation(), before);
    EXPECT_FALSE(layer().getDotList().empty());
    touchEnded(toWorld(aimPoint(45)));
    step();
    EXPECT_EQ(hint(), nullptr);
    EXPECT_EQ(layer().getShotsFired(), 1);
    settle();
    EXPECT_EQ(hintText(), textOf("TEXT_HELP_HOLD"));
}

TEST_F(PlayTutorialTest, UsingABoosterOrExchangingRemovesTheHint) {
    struct Case {
        int level;
        const char* path;  // what the player taps, from the game panel
    };
    const Case cases[] = {
        {6, "Panel_bottom/Panel_rainbow/Button_colorfull"},
        {9, "Panel_bottom/Panel_exchange/Button_exchange"},
        {9, "Panel_bottom/Panel_addbubble/Button_addbubble"},
        {2, "Panel_bubble/Panel_exchange"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_NE(playLevel(c.level), nullptr);
        ASSERT_NE(hint(), nullptr);
        const int fired = layer().getShotsFired();
        engine::Node* target = findNode(layer().getBoardPanel()->getParent(), c.path);
        ASSERT_NE(target, nullptr);
        tap(centreOf(target));
        EXPECT_EQ(hint(), nullptr);
        EXPECT_EQ(layer().getShotsFired(), fired);
        TearDown();
        SetUp();
    }
}

// A dialog covers the hint whichever came first: the menu opened while the hint shows, the
// next hint arriving while the menu is open (the shot flies on under it), and the quit
// confirmation taken from the menu.
TEST_F(PlayTutorialTest, DialogsDrawOverTheHint) {
    struct Case {
        const char* name;
        std::function<engine::Node*()> open;
    };
    const Case cases[] = {
        {"menu over the hint",
         [this]() -> engine::Node* {
             openMenu();
             return dialog<LayerBubbleMenu>();
         }},
        {"the next hint under the menu",
         [this]() -> engine::Node* {
             shootAt(60);
             openMenu();
             settle();
             EXPECT_EQ(hintText(), textOf("TEXT_HELP_HOLD"));
             return dialog<LayerBubbleMenu>();
         }},
        {"quit confirmation",
         [this]() -> engine::Node* {
             openMenu();
             stepSeconds(1.0f);
             engine::Node* quit = findNode(dialog<LayerBubbleMenu>(), "BubbleMenuLayer/Panel_root/Panel_popup/Image_quit_bg");
             EXPECT_NE(quit, nullptr);
             if (quit != nullptr)
                 tap(centreOf(quit));
             EXPECT_EQ(dialog<LayerBubbleMenu>(), nullptr);
             return dialog<LayerBubbleQuitLevel>();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(playLevel(1), nullptr);
        engine::Node* shown = c.open();
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(hint(), nullptr);
        EXPECT_GT(drawnAt(shown), drawnAt(hint()));
        TearDown();
        SetUp();
    }
}

// The level's end shows no hint, but one that came late (the play layer shows the hint for the
// shots fired whenever a bubble reaches the cannon) still draws under the save offer and the
// result dialogs.
TEST_F(PlayTutorialTest, LevelEndDialogsStayOverAHintThatComesLate) {
    struct Case {
        const char* name;
        LevelConfig::Matrix rows;
        int shooter;
        bool refuse;  // refuse the save offer, for the fail dialog
    };
    const Case cases[] = {
        {"save offer", {{B, G, 0, 0, 0, 0, 0, 0, 0, 0, B}}, Y, false},
        {"fail dialog", {{B, G, 0, 0, 0, 0, 0, 0, 0, 0, B}}, Y, true},
        {"win dialog", {{R, R, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, R, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureLevel l;
        l.id = 1;
        l.rows = c.rows;
        l.shots = 1;
        l.shooters = {c.shooter, c.shooter, c.shooter};
        ASSERT_NE(play(l, saveRecord(30, 10)), nullptr);
        shootAtCell({10, 12});
        stepSeconds(3.0f);
        if (c.refuse) {
            ASSERT_NE(layer().getSaveLayer(), nullptr);
            engine::Node* no = findNode(layer().getSaveLayer(), "Panel_root/Panel_popup/Button_no");
            ASSERT_NE(no, nullptr);
            tap(centreOf(no));
            stepSeconds(1.5f);
        }
        engine::Node* shown = layer().getSaveLayer();
        if (shown == nullptr)
            shown = dialog<LayerLevelLost>();
        if (shown == nullptr)
            shown = dialog<LayerLevelWin>();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(hint(), nullptr);
        layer().showTech();
        ASSERT_NE(hint(), nullptr);
        EXPECT_GT(drawnAt(shown), drawnAt(hint()));
        TearDown();
        SetUp();
    }
}

// Level 3, the first wheel, as the game starts it: the wheel demonstration shows over the real
// wheel, turns its miniature, and the first shot takes it away.
TEST_F(PlayTutorialTest, TheFirstWheelLevelShowsTheWheelDemonstrationUntilTheFirstShot) {
    launch();
    SceneManager::getInstance()->showLoading();
    DataCenter::getInstance()->setPlayLevelID(3);
    SceneManager::getInstance()->showLevel();
    step(2);
    ASSERT_EQ(runningScene()->getChildrenCount(), 1u);
    engine::Node* play = runningScene()->getChildren().front();
    auto tech = [play]() -> LayerTech* {
        for (engine::Node* child : play->getChildren()) {
            if (auto* found = dynamic_cast<LayerTech*>(child))
                return found;
        }
        return nullptr;
    };
    ASSERT_NE(tech(), nullptr);
    engine::Node* panel = findNode(tech(), "TechLayer/Panel_root/Panel_popup/Panel2");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(findNode(panel, "Image_tech/Label1"))->getString(),
              textOf("TEXT_HELP_ROTATE"));
    engine::Node* stage = findNode(panel, "Panel_turn");
    ASSERT_NE(stage, nullptr);
    EXPECT_GT(stage->getChildrenCount(), 20u);
    stepSeconds(2.0f);
    touchBegan({320, 700});
    step();
    EXPECT_NE(tech(), nullptr);
    touchEnded({320, 700});
    step();
    EXPECT_EQ(tech(), nullptr);
}

}  // namespace
