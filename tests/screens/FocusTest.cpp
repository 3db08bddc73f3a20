// The keyboard's and the pads' focus on every screen, in virtual time: where it starts, where
// each key takes it, what a press does, and the mouse hiding it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/SceneManager.h"
#include "data/DataCenter.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ImageView.h"
#include "game/MapFixture.h"
#include "screens/FocusScope.h"
#include "screens/LayerLevelLost.h"
#include "screens/LayerLevelWin.h"
#include "screens/LayerSelectLevel.h"

namespace {

using engine::KeyCode;

void collectScopes(engine::Node* node, std::vector<FocusScope*>& out) {
    if (auto* scope = dynamic_cast<FocusScope*>(node))
        out.push_back(scope);
    for (engine::Node* child : node->getChildren()) collectScopes(child, out);
}

class FocusTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        FocusScope::leaveKeyboardMode();
    }

    // A returning player's record: levels up to `current` open, `lives` lives.
    static Record record(int current, int playTimes, int lives = 5) {
        Record r;
        r.currentLevel = current;
        r.playTimes = playTimes;
        r.lives = lives;
        return r;
    }

    // The scope whose ring is shown (null when none is).
    FocusScope* shownScope() const {
        std::vector<FocusScope*> scopes;
        if (engine::Scene* scene = runningScene())
            collectScopes(scene, scopes);
        FocusScope* shown = nullptr;
        for (FocusScope* scope : scopes) {
            if (scope->isRingShown()) {
                EXPECT_EQ(shown, nullptr) << "two rings are shown";
                shown = scope;
            }
        }
        return shown;
    }
    // What the shown ring is on: "level N" for a level of the map, else the button's name;
    // "" when no ring is shown.
    std::string focused() const {
        FocusScope* scope = shownScope();
        engine::Node* node = scope ? scope->getFocused() : nullptr;
        if (node == nullptr)
            return "";
        if (LayerSelectLevel* layer = map()) {
            for (const auto& [scene, pages] : layer->getLevelItems()) {
                for (const auto& [page, items] : pages) {
                    for (const auto& [level, item] : items) {
                        if (item == node)
                            return "level " + std::to_string(level);
                    }
                }
            }
        }
        return node->getName();
    }
    // Presses a key (Shift held with `shift`) and lets the screen settle.
    void press(KeyCode key, bool shift = false) {
        if (shift)
            keyDown(KeyCode::Shift);
        pressKey(key);
        if (shift)
            keyUp(KeyCode::Shift);
        settle();
    }
    void padPress(engine::PadButton button) {
        pressPad(button);
        settle();
    }
    // Shows the ring where the focus starts (Tab there and back).
    void showFocus() {
        press(KeyCode::Tab);
        press(KeyCode::Tab, true);
    }
};

struct Move {
    const char* screen;
    KeyCode key;
    bool shift;
    const char* from;
    const char* to;
};

// Each screen opened its own way; the focus put on `from` first (by the keys of the table's
// earlier rows of that screen), then `key` must take it to `to`.
TEST_F(FocusTest, KeysMoveTheFocusOnEachScreen) {
    const Move moves[] = {
        {"title", KeyCode::Down, false, "Button_play", "Button_help"},
        {"title", KeyCode::Up, false, "Button_help", "Button_play"},
        {"title", KeyCode::Tab, false, "Button_play", "Button_help"},
        {"title", KeyCode::Tab, false, "Button_help", "Button_play"},
        {"title", KeyCode::Tab, true, "Button_play", "Button_help"},
        {"title", KeyCode::PadDown, false, "Button_help", "Button_help"},
        {"map", KeyCode::Right, false, "level 22", "level 23"},
        {"map", KeyCode::Down, false, "level 23", "level 27"},
        {"map", KeyCode::PadLeft, false, "level 27", "level 26"},
        {"map", KeyCode::Up, false, "level 26", "level 22"},
        {"map", KeyCode::Up, false, "level 22", "level 18"},
        {"map", KeyCode::Left, false, "level 18", "level 17"},
        // Off the page's left edge: the page before, the same row's far end.
        {"map", KeyCode::Left, false, "level 17", "level 4"},
        {"map", KeyCode::Right, false, "level 4", "level 17"},
        {"map", KeyCode::PageDown, false, "level 17", "level 33"},
        {"map", KeyCode::PadLeftShoulder, false, "level 33", "level 17"},
        {"map", KeyCode::PageUp, false, "level 17", "level 1"},
        // No page before the first.
        {"map", KeyCode::Left, false, "level 1", "level 1"},
        {"map", KeyCode::Up, false, "level 1", "Panel_life"},
        {"map", KeyCode::Right, false, "Panel_life", "Button_menu"},
        {"map", KeyCode::Down, false, "Button_menu", "level 4"},
        {"map", KeyCode::PageDown, false, "level 4", "level 20"},
        {"map", KeyCode::Down, false, "level 20", "level 24"},
        {"map", KeyCode::Down, false, "level 24", "level 28"},
        {"map", KeyCode::Down, false, "level 28", "level 32"},
        {"map", KeyCode::Down, false, "level 32", "Button_next"},
        {"map", KeyCode::Left, false, "Button_next", "Button_previous"},
        {"map", KeyCode::Up, false, "Button_previous", "level 29"},
        {"info panel", KeyCode::Up, false, "Button_nextlevel", "Button_close"},
        {"info panel", KeyCode::Down, false, "Button_close", "Button_nextlevel"},
        {"info panel", KeyCode::Tab, false, "Button_nextlevel", "Button_close"},
        {"shop", KeyCode::Down, false, "Button_item1", "Button_item2"},
        {"shop", KeyCode::Up, false, "Button_item2", "Button_item1"},
        {"shop", KeyCode::Up, false, "Button_item1", "Button_close"},
        {"map menu", KeyCode::Down, false, "Image_main_bg", "Image_fb_bg"},
        {"map menu", KeyCode::PadDown, false, "Image_fb_bg", "Image_exit"},
        {"map menu", KeyCode::Down, false, "Image_exit", "Button_music"},
        {"map menu", KeyCode::Left, false, "Button_music", "Button_rate"},
        {"map menu", KeyCode::Right, false, "Button_rate", "Button_music"},
        {"map menu", KeyCode::Right, false, "Button_music", "Button_effect"},
        {"map menu", KeyCode::Tab, false, "Button_effect", "Button_close"},
    };
    std::string screen;
    for (const Move& m : moves) {
        SCOPED_TRACE(std::string(m.screen) + " " + std::string(engine::keyName(m.key)) +
                     (m.shift ? " with shift" : "") + " from " + m.from);
        if (screen != m.screen) {
            screen = m.screen;
            TearDown();
            SetUp();
            if (screen == "title") {
                launchFresh();
            } else if (screen == "map") {
                openMap(record(22, 3));
            } else {
                openMap(record(2, 3));
                if (screen == "info panel") {
                    map()->showLevel(2);
                } else if (screen == "shop") {
                    SceneManager::getInstance()->showBostter(nullptr, BUY_ITEM_RAINBOW);
                } else {
                    map()->menuButtonCallback(nullptr, engine::ui::Widget::TouchEventType::ENDED);
                }
                settle();
            }
            showFocus();
        }
        ASSERT_EQ(focused(), m.from);
        press(m.key, m.shift);
        EXPECT_EQ(focused(), m.to);
    }
}

// Where the focus starts on each dialog: its default button.
TEST_F(FocusTest, EachDialogStartsOnItsDefaultButton) {
    struct Case {
        const char* dialog;
        std::function<void()> open;
        const char* first;
    };
    const Case cases[] = {
        {"level info", [this] { map()->showLevel(5); }, "Button_nextlevel"},
        {"locked level info", [this] { map()->showLevel(9); }, "Button_nextlevel_disable"},
        {"map menu",
         [this] { map()->menuButtonCallback(nullptr, engine::ui::Widget::TouchEventType::ENDED); },
         "Image_main_bg"},
        {"shop", [] { SceneManager::getInstance()->showBostter(nullptr, BUY_ITEM_LIFE); },
         "Button_item1"},
        {"level failed", [this] { map()->addChild(LayerLevelLost::create()); }, "Button_retry"},
        {"level completed",
         [this] {
             DataCenter::getInstance()->setPlayLevelID(3);
             map()->addChild(LayerLevelWin::create());
         },
         "Button_nextlevel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        TearDown();
        SetUp();
        openMap(record(8, 3, 3));
        showFocus();
        ASSERT_EQ(focused(), "level 8");
        c.open();
        settle();
        // The ring goes to the dialog on its own, without another key.
        EXPECT_EQ(focused(), c.first);
    }
}

TEST_F(FocusTest, EnterAndThePadsAPressTheFocusedButtonAtTheFirstPress) {
    // Enter on the title starts the game at once: Play is focused before any key.
    launchFresh();
    press(KeyCode::Enter);
    EXPECT_TRUE(playingLineLevel()) << "a fresh save's Play goes to level 1";

    // The pad's A on the map opens the focused level's panel; A again on its Play plays it.
    TearDown();
    SetUp();
    openMap(record(2, 3));
    padPress(engine::PadButton::A);
    ASSERT_TRUE(infoShown());
    EXPECT_EQ(DataCenter::getInstance()->getPlayLevelID(), 2);
    EXPECT_EQ(focused(), "Button_nextlevel");
    padPress(engine::PadButton::A);
    EXPECT_TRUE(playingLineLevel());

    // Esc on the bare map opens its menu; B closes it again.
    TearDown();
    SetUp();
    openMap(record(2, 3));
    press(KeyCode::Escape);
    EXPECT_EQ(focused(), "Image_main_bg");
    padPress(engine::PadButton::B);
    settle();
    EXPECT_EQ(focused(), "level 2");
}

TEST_F(FocusTest, TheMouseHidesTheRingAndTheNextKeyBringsItBack) {
    openMap(record(6, 3));
    EXPECT_EQ(focused(), "") << "no ring before a key";
    press(KeyCode::Right);
    EXPECT_EQ(focused(), "level 7");
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    ASSERT_TRUE(events->onPointer) << "the window reports the mouse only while a ring shows";
    events->queueHover({10, 10});
    step();
    EXPECT_EQ(focused(), "");
    EXPECT_FALSE(events->onPointer);
    // The focus stays where it was, shown again by the next key, which already moves it.
    press(KeyCode::Right);
    EXPECT_EQ(focused(), "level 8");
    // A touch hides it as well.
    tap({5, 5});
    EXPECT_EQ(focused(), "");
}

}  // namespace
