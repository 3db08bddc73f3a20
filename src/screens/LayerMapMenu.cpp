/*
 * Builds the menu opened over the map, wires its entries and keeps its texts in the current
 * language. The opening and closing animations, the closing flag and the sound switches are kept
 * by m_menu, to which the handlers forward. init must finish before onEnter, because it gives
 * m_menu the widgets it works on. showLanguage sets the texts once at the end of init and again
 * whenever the language is changed from here.
 */
#include "screens/LayerMapMenu.h"

#include "audio/AudioManager.h"
#include "data/DataCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/DialogLayout.h"
#include "screens/Refusal.h"
#include "screens/ScreenNavigation.h"
#include "services/HostActivity.h"
#include "services/SocialManager.h"
#include "text/BubbleLanguage.h"

using TouchEventType = engine::ui::Widget::TouchEventType;

namespace {

#ifndef BUBBLE_HOMEPAGE
// A build may define this beforehand to send the contact entry elsewhere. The value must be a
// constant expression such as a quoted string, because kHomePage is constexpr.
#define BUBBLE_HOMEPAGE "https://kelvora.org/bubble"
#endif
constexpr const char* kHomePage = BUBBLE_HOMEPAGE;

}  // namespace

LayerMapMenu* LayerMapMenu::create() {
    return engine::initAndAutorelease(new LayerMapMenu());
}

bool LayerMapMenu::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    const DialogLayout layout = DialogLayout::load(this, kLayout);
    m_root = layout.root;
    engine::ui::Widget* popup = layout.popup;

    // For entries that are images with a text: touchableEntry supplies the widget that wire then
    // connects to the handler.
    auto entry = [&](const char* name, const char* key,
                     void (LayerMapMenu::*handler)(engine::Ref*, TouchEventType)) {
        DialogLayout::wire(DialogLayout::touchableEntry(popup, name, key, kLayout), this, handler);
    };
    // For real buttons. The button is returned because the two sound switches are also handed to
    // m_menu below.
    auto button = [&](const char* name,
                      void (LayerMapMenu::*handler)(engine::Ref*, TouchEventType)) {
        auto* found = DialogLayout::child<engine::ui::Button>(popup, name, kLayout);
        DialogLayout::wire(found, this, handler);
        return found;
    };
    entry("Image_main_bg", "TEXT_MAIN_MENU", &LayerMapMenu::mainButtoncallback);
    entry("Image_fb_bg", "TEXT_CONTACT", &LayerMapMenu::fbButtoncallback);
    button("Button_close", &LayerMapMenu::closeButtonCallback);
    DialogLayout::closeOnEscape(layout.panelRoot, this, &LayerMapMenu::closeButtonCallback);
    DialogLayout::focus(layout.panelRoot, popup->getChildByName("Image_main_bg"));
    button("Button_rate", &LayerMapMenu::rateButtonCallback);
    entry("Image_exit", "TEXT_QUIT_GAME", &LayerMapMenu::exitButtonCallback);
    auto* effect = button("Button_effect", &LayerMapMenu::effectButtonCallback);
    auto* music = button("Button_music", &LayerMapMenu::musicButtonCallback);
    // attach takes music before effect, the reverse of the order they are looked up in. Both have
    // the same type, so the compiler would not notice a swap.
    m_menu.attach(popup, music, effect);
    m_menu.showSwitches();

    // Must be set before showLanguage, which finds every text through m_popup.
    m_popup = popup;
    if (auto* rate = popup->getChildByName("Button_rate")) {
        // Created empty, since showLanguage finds it by its name and fills in both font and text.
        // It sits 64 units below the rate button at the same depth; a layout without that button
        // gets no label, and showLanguage then skips it.
        auto* label = engine::ui::Text::create("", BubbleLanguage::getLanguageFontFile(), 24);
        label->setName(kLanguageLabel);
        label->setTextColor({107, 58, 16, 255});
        label->setPosition(rate->getPosition() - engine::Vec2(0, 64));
        popup->addChild(label, rate->getLocalZOrder());
    }
    showLanguage();
    return true;
}

// Looks the widgets up afresh on each call, so it can run any number of times. An entry added in
// init needs its text set here too, or it would keep the old language after a change.
void LayerMapMenu::showLanguage() {
    auto* top = DialogLayout::child<engine::Node>(m_popup, "Image_top", kLayout);
    DialogLayout::setText(top, "Text_title", "TEXT_MENU", kLayout);
    DialogLayout::setText(m_popup->getChildByName("Image_main_bg"), "Text_title", "TEXT_MAIN_MENU",
                          kLayout);
    DialogLayout::setText(m_popup->getChildByName("Image_fb_bg"), "Text_title", "TEXT_CONTACT",
                          kLayout);
    DialogLayout::setText(m_popup->getChildByName("Image_exit"), "Text_title", "TEXT_QUIT_GAME",
                          kLayout);
    if (auto* label = dynamic_cast<engine::ui::Text*>(m_popup->getChildByName(kLanguageLabel))) {
        const int language = BubbleLanguage::getLanguage();
        // The font is chosen for the language before the name is set, so the name is not left in
        // the previous language's font.
        label->setFontName(BubbleLanguage::fontFileFor(language));
        label->setString(BubbleLanguage::languageName(language));
    }
}

void LayerMapMenu::onEnter() {
    engine::Layer::onEnter();
    // Started here and not in init, so the growth begins when the menu enters the scene.
    m_menu.growIn(this, 0.1f);
}

void LayerMapMenu::mainButtoncallback(engine::Ref*, TouchEventType type) {
    if (!DialogLayout::touchEnded(type) || m_menu.isClosing()) {
        return;
    }
    // Closes the menu to further presses of this entry: the check above turns them away while the
    // title is being shown.
    m_menu.setClosing();
    AudioManager::getInstance()->playEffectClick();
    ScreenNavigation::get().showTitle();
    // Removing may delete this menu: nothing of it is touched afterwards.
    removeFromParent();
}

void LayerMapMenu::fbButtoncallback(engine::Ref*, TouchEventType type) {
    if (!DialogLayout::touchEnded(type)) {
        return;
    }
    AudioManager::getInstance()->playEffectClick();
    SocialManager::shareToFacebook();
    // Where no browser opens the address shows, so the press is never lost.
    if (!engine::Director::getInstance()->getView()->openUrl(kHomePage)) {
        // The address is shown at the contact entry itself. The menu stays open either way, so the
        // entry can be pressed again.
        Refusal::say(m_popup ? m_popup->getChildByName("Image_fb_bg") : nullptr, kHomePage);
    }
}

void LayerMapMenu::rateButtonCallback(engine::Ref*, TouchEventType type) {
    if (!DialogLayout::touchEnded(type)) {
        return;
    }
    // The language has to change before showLanguage runs, because that reads the current language
    // for the label and the texts. The click and the call to the host follow on every press.
    DataCenter::getInstance()->changeLan();
    showLanguage();
    AudioManager::getInstance()->playEffectClick();
    HostActivity::rateGame();
}

void LayerMapMenu::exitButtonCallback(engine::Ref*, TouchEventType type) {
    if (DialogLayout::touchEnded(type)) {
        // Ends the game at once, with no question and no closing animation.
        engine::Director::getInstance()->end();
    }
}

void LayerMapMenu::closeButtonCallback(engine::Ref*, TouchEventType type) {
    // No click: the shrink plays the pop-out sound.
    if (DialogLayout::touchEnded(type)) {
        m_menu.shrinkOut(this);
    }
}

void LayerMapMenu::effectButtonCallback(engine::Ref*, TouchEventType type) {
    if (DialogLayout::touchEnded(type)) {
        m_menu.toggleEffect();
    }
}

void LayerMapMenu::musicButtonCallback(engine::Ref*, TouchEventType type) {
    if (DialogLayout::touchEnded(type)) {
        m_menu.toggleMusic(true);
    }
}
