#include "screens/LayerMapMenu.h"

#include "app/LayerStart.h"
#include "audio/AudioManager.h"
#include "data/DataCenter.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "screens/DialogLayout.h"
#include "services/HostActivity.h"
#include "services/SocialManager.h"

using TouchEventType = engine::ui::Widget::TouchEventType;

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

    auto entry = [&](const char* name, const char* key,
                     void (LayerMapMenu::*handler)(engine::Ref*, TouchEventType)) {
        DialogLayout::wire(DialogLayout::touchableEntry(popup, name, key, kLayout), this, handler);
    };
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
    m_menu.attach(popup, music, effect);
    m_menu.showSwitches();

    auto* top = DialogLayout::child<engine::Node>(popup, "Image_top", kLayout);
    DialogLayout::setText(top, "Text_title", "TEXT_MENU", kLayout);
    return true;
}

void LayerMapMenu::onEnter() {
    engine::Layer::onEnter();
    m_menu.growIn(this, 0.1f);
}

void LayerMapMenu::mainButtoncallback(engine::Ref*, TouchEventType type) {
    if (!DialogLayout::touchEnded(type) || m_menu.isClosing()) {
        return;
    }
    m_menu.setClosing();
    AudioManager::getInstance()->playEffectClick();
    engine::Director::getInstance()->replaceScene(LayerStart::createScene());
    // Removing may delete this menu: nothing of it is touched afterwards.
    removeFromParent();
}

void LayerMapMenu::fbButtoncallback(engine::Ref*, TouchEventType type) {
    if (!DialogLayout::touchEnded(type)) {
        return;
    }
    AudioManager::getInstance()->playEffectClick();
    SocialManager::shareToFacebook();
}

void LayerMapMenu::rateButtonCallback(engine::Ref*, TouchEventType type) {
    if (!DialogLayout::touchEnded(type)) {
        return;
    }
    DataCenter::getInstance()->changeLan();
    AudioManager::getInstance()->playEffectClick();
    HostActivity::rateGame();
}

void LayerMapMenu::exitButtonCallback(engine::Ref*, TouchEventType type) {
    if (DialogLayout::touchEnded(type)) {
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
