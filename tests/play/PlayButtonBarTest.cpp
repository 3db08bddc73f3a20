// The bar under the board without a mouse: Down or the pad's Y puts the focus on the menu button
// and the boosters, the arrows walk them, Enter, Space or A press one as a tap does, and Esc, B,
// Y, Up, Down or the mouse put the keys back on the aim.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <functional>
#include <string>

#include "BoardFixture.h"
#include "PlayLayerTest.h"
#include "data/DataCenter.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Director.h"
#include "engine/storage/KeyValueStore.h"
#include "game/RefusalWatch.h"
#include "play/BBubble.h"
#include "screens/FocusScope.h"
#include "screens/LayerBubbleMenu.h"

namespace {

using engine::KeyCode;

constexpr int R = BUBBLE_RED, B = BUBBLE_BLUE, G = BUBBLE_GREEN, Y = BUBBLE_YELLOW;

// Three of each booster but two third slots, so each count tells which booster was taken.
const std::string kStocked =
    R"({"currentLevel":30,"coinNum":0,"lifeNum":5,"bColorfulCount":3,"bAddBubbleCount":3,)"
    R"("bThreeExchangeCount":2})";

class PlayButtonBarTest : public PlayLayerTest {
protected:
    void SetUp() override {
        PlayLayerTest::SetUp();
        FocusScope::leaveKeyboardMode();
    }
    static FixtureLevel level(int id) {
        FixtureLevel l;
        l.id = id;
        l.rows = {{B, 0, 0, 0, 0, 0, 0, 0, 0, 0, G}};
        l.shooters = {R, Y, Y, R};
        l.shots = 20;
        return l;
    }
    // A key's press and release, or a pad button's, and a frame to settle.
    void press(KeyCode key) {
        pressKey(key);
        step();
    }
    // The button the bar's ring is on, "" when the keys are on the aim.
    std::string focused() {
        auto* bar = dynamic_cast<FocusScope*>(board().getButtonBar());
        if (bar == nullptr)
            return "";
        EXPECT_TRUE(bar->isRingShown()) << "the bar holds the keys with no ring shown";
        return bar->getFocused() ? bar->getFocused()->getName() : "(none)";
    }
    // Whether a ring shows anywhere on the bottom panel.
    bool anyRingShown() {
        for (const char* path :
             {"Button_menu", "Panel_rainbow/Button_colorfull", "Panel_addbubble/Button_addbubble",
              "Panel_exchange/Button_exchange"}) {
            engine::Node* button = findNode(game(), std::string("Panel_bottom/") + path);
            engine::Node* ring = button ? button->getChildByName(FocusScope::kRingName) : nullptr;
            if (ring != nullptr && ring->isVisible())
                return true;
        }
        return false;
    }
    float cannonTurn() { return findNode(board().getBoardPanel(), "Image_cannon")->getRotation(); }
    // The booster counts of the stored save record.
    static rapidjson::Document saved() {
        rapidjson::Document record;
        record.Parse(engine::KeyValueStore::getInstance().getStringForKey("BUBBLE_DATA").c_str());
        return record;
    }
    LayerBubbleMenu* menu() {
        for (engine::Node* child : board().getChildren()) {
            if (auto* found = dynamic_cast<LayerBubbleMenu*>(child))
                return found;
        }
        return nullptr;
    }
};

TEST_F(PlayButtonBarTest, TheArrowsWalkTheBarTheKeysOffItGoBackToTheAim) {
    ASSERT_NE(play(level(9), kStocked), nullptr);
    EXPECT_EQ(focused(), "");
    press(KeyCode::Down);
    ASSERT_EQ(focused(), "Button_colorfull");
    struct Walk {
        KeyCode key;
        const char* to;
    };
    const Walk walks[] = {
        {KeyCode::Right, "Button_addbubble"}, {KeyCode::PadRight, "Button_exchange"},
        {KeyCode::Right, "Button_exchange"},  {KeyCode::Left, "Button_addbubble"},
        {KeyCode::Left, "Button_colorfull"},  {KeyCode::PadLeft, "Button_menu"},
        {KeyCode::Left, "Button_menu"},       {KeyCode::Tab, "Button_colorfull"},
    };
    for (const Walk& w : walks) {
        SCOPED_TRACE(std::string(engine::keyName(w.key)) + " to " + w.to);
        press(w.key);
        EXPECT_EQ(focused(), w.to);
    }
    EXPECT_FLOAT_EQ(cannonTurn(), 0.0f) << "the arrows on the bar turned the aim";
    EXPECT_EQ(board().getShotsFired(), 0);
    press(KeyCode::Escape);

    // Each way off the bar; the pad's Y both puts the focus there and takes it off.
    struct Off {
        const char* what;
        std::function<void()> leave;
    };
    const Off offs[] = {
        {"Esc", [this] { press(KeyCode::Escape); }},
        {"B", [this] { pressPad(engine::PadButton::B); }},
        {"Y", [this] { pressPad(engine::PadButton::Y); }},
        {"Down again", [this] { press(KeyCode::Down); }},
        {"Up", [this] { press(KeyCode::Up); }},
        {"the mouse",
         [this] {
             engine::Director::getInstance()->getEventDispatcher()->queueHover({320, 600});
             step();
         }},
    };
    bool byPad = false;
    for (const Off& off : offs) {
        SCOPED_TRACE(off.what);
        if (byPad)
            pressPad(engine::PadButton::Y);
        else
            press(KeyCode::Down);
        byPad = !byPad;
        ASSERT_EQ(focused(), "Button_colorfull") << "the bar starts on the rainbow";
        off.leave();
        EXPECT_EQ(focused(), "");
        EXPECT_FALSE(anyRingShown());
        EXPECT_EQ(menu(), nullptr) << "leaving the bar opened the menu";
        EXPECT_EQ(board().getShotsFired(), 0) << "leaving the bar shot";
        // The arrows turn the aim again.
        board().rotateCannon(0);
        press(KeyCode::Left);
        EXPECT_LT(cannonTurn(), 0.0f);
    }
}

// The focused booster pressed by a key or a pad's A is used as its tap uses it: its effect in
// play, one fewer in its count and in the save.
TEST_F(PlayButtonBarTest, ABoosterIsUsedByKeyAndByPadAsATapUsesIt) {
    struct Case {
        const char* what;
        std::function<void()> keys;
        const char* saveKey;
        int left;
        std::function<bool(LayerBubbleBase&)> used;
    };
    const Case cases[] = {
        {"Y and A on the rainbow",
         [this] {
             pressPad(engine::PadButton::Y);
             pressPad(engine::PadButton::A);
         },
         "bColorfulCount", 2,
         [](LayerBubbleBase& b) { return b.getShotBubble()->getBubbleType() == BUBBLE_RAINBOW; }},
        {"Down, Right and Enter on the extra bubbles",
         [this] {
             press(KeyCode::Down);
             press(KeyCode::Right);
             press(KeyCode::Enter);
         },
         "bAddBubbleCount", 2, [](LayerBubbleBase& b) { return b.getShotsLeft() == 25; }},
        {"Y, the d-pad right twice and Space on the third slot",
         [this] {
             pressPad(engine::PadButton::Y);
             pressPad(engine::PadButton::DpRight);
             pressPad(engine::PadButton::DpRight);
             press(KeyCode::Space);
         },
         "bThreeExchangeCount", 1,
         [](LayerBubbleBase& b) { return b.getThirdBubble() != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(play(level(9), kStocked), nullptr);
        c.keys();
        EXPECT_TRUE(c.used(board()));
        const rapidjson::Document record = saved();
        ASSERT_TRUE(record.IsObject());
        for (const char* key : {"bColorfulCount", "bAddBubbleCount", "bThreeExchangeCount"}) {
            const int before = std::string(key) == "bThreeExchangeCount" ? 2 : 3;
            EXPECT_EQ(record[key].GetInt(), key == std::string(c.saveKey) ? c.left : before) << key;
        }
        EXPECT_EQ(board().getShotsFired(), 0) << "the press on the bar shot";
        // Back to the aim, the next shot goes.
        press(KeyCode::Escape);
        press(KeyCode::Up);
        EXPECT_EQ(board().getShotsFired(), 1);
        TearDown();
        SetUp();
    }
}

TEST_F(PlayButtonBarTest, ALockedBoosterPressedOnTheBarIsRefusedAsATapIs) {
    ASSERT_NE(play(level(5), kStocked), nullptr);
    press(KeyCode::Down);
    ASSERT_EQ(focused(), "Button_colorfull");
    {
        RefusalWatch watch(findNode(game(), "Panel_bottom/Panel_rainbow/Button_colorfull"),
                           audio());
        press(KeyCode::Enter);
        watch.expectRefused("Unlocks at level 6", [this](float s) { stepSeconds(s); });
    }
    press(KeyCode::Right);
    {
        RefusalWatch watch(findNode(game(), "Panel_bottom/Panel_addbubble/Button_addbubble"),
                           audio());
        pressPad(engine::PadButton::A);
        watch.expectRefused("Unlocks at level 9", [this](float s) { stepSeconds(s); });
    }
    DataCenter* data = DataCenter::getInstance();
    EXPECT_EQ(data->getRainbowBallCount(), 3);
    EXPECT_EQ(data->getAddBubbleCount(), 3);
    EXPECT_EQ(board().getShotBubble()->getBubbleType(), R);
    EXPECT_EQ(board().getShotsLeft(), 20);
    EXPECT_EQ(focused(), "Button_addbubble") << "a refusal took the focus off the bar";
}

// The menu button on the bar opens the menu as its tap does; the menu's ring takes over, and
// once it closes the bar's comes back.
TEST_F(PlayButtonBarTest, TheMenuButtonOnTheBarOpensTheMenu) {
    ASSERT_NE(play(level(9), kStocked), nullptr);
    press(KeyCode::Down);
    press(KeyCode::Left);
    ASSERT_EQ(focused(), "Button_menu");
    press(KeyCode::Enter);
    stepSeconds(0.5f);
    ASSERT_NE(menu(), nullptr);
    EXPECT_FALSE(dynamic_cast<FocusScope*>(board().getButtonBar())->isRingShown())
        << "two rings: the bar's and the menu's";
    press(KeyCode::Escape);
    stepSeconds(1);
    EXPECT_EQ(menu(), nullptr);
    EXPECT_EQ(focused(), "Button_menu");
}

}  // namespace
