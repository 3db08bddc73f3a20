/*
 * Describes the in-game and the map menu as records of functions, so that one test body can drive
 * either, and opens the chosen one over a host layer. open() stores the menu's record and node,
 * from which part() builds its lookups, so it has to run first. Sounds are counted from the
 * recording engine's log, in which a file appears once for each time it was played.
 */
#include "MenuTest.h"

#include "audio/AudioManager.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "screens/LayerBubbleMenu.h"
#include "screens/LayerMapMenu.h"

const MenuTest::Menu& MenuTest::inGameMenu() {
    // A function-local static keeps one address for the whole run, which the test parameters and
    // kind_ rely on, as they hold pointers to it.
    static const Menu menu{"InGame",
                           "BubbleMenuLayer",
                           [](engine::Vec2 start) -> engine::Layer* {
                               LayerBubbleMenu* layer = LayerBubbleMenu::create();
                               layer->setStartPos(start);
                               return layer;
                           },
                           [](engine::Layer* menu) {
                               static_cast<LayerBubbleMenu*>(menu)->closeButtonCallback(
                                   nullptr, engine::ui::Widget::TouchEventType::ENDED);
                           },
                           "music/Puppy Love.mp3",
                           0.0f};
    return menu;
}

const MenuTest::Menu& MenuTest::mapMenu() {
    static const Menu menu{"Map",
                           "MapMenuLayer",
                           [](engine::Vec2 start) -> engine::Layer* {
                               LayerMapMenu* layer = LayerMapMenu::create();
                               layer->setStartPos(start);
                               return layer;
                           },
                           [](engine::Layer* menu) {
                               static_cast<LayerMapMenu*>(menu)->closeButtonCallback(
                                   nullptr, engine::ui::Widget::TouchEventType::ENDED);
                           },
                           "music/Funny Strings.mp3",
                           0.1f};
    return menu;
}

void MenuTest::open(const Menu& menu, engine::Vec2 start) {
    kind_ = &menu;
    host_ = launchWithHost();
    AudioManager::getInstance()->loadMusic();
    // Launching and loading may leave calls in the log. It is emptied before create(), so a sound
    // the menu plays while it is built or shown still counts.
    audio().clear();
    menu_ = menu.create(start);
    ASSERT_NE(menu_, nullptr);
    host_->addChild(menu_);
}

engine::Node* MenuTest::part(const std::string& path) const {
    return findNode(menu_, std::string(kind_->layoutRoot) + "/Panel_root/Panel_popup/" + path);
}

int MenuTest::effectsNamed(const std::string& file) {
    int n = 0;
    for (const std::string& path : audio().effectsPlayed()) {
        n += path == file ? 1 : 0;
    }
    return n;
}
