/*
 * Builds the in-game menu from its layout and links its buttons to handlers. Opening, closing and
 * the sound switches are handed to m_menu, which init must attach to the popup before onEnter
 * starts the growth. Back, Close and Escape all end in close(), while Quit swaps the menu for the
 * confirmation dialog at once. The closing state kept in m_menu stops a second tap from closing or
 * quitting twice.
 */
#include "screens/LayerBubbleMenu.h"

#include "audio/AudioManager.h"
#include "engine/ui/Button.h"
#include "screens/DialogLayout.h"
#include "screens/LayerBubbleQuitLevel.h"

using TouchEventType = engine::ui::Widget::TouchEventType;

LayerBubbleMenu* LayerBubbleMenu::create() {
    return engine::initAndAutorelease(new LayerBubbleMenu());
}

bool LayerBubbleMenu::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    const DialogLayout layout = DialogLayout::load(this, kLayout);
    m_root = layout.root;
    engine::ui::Widget* popup = layout.popup;

    // An entry the layout lacks comes back null, and wire then binds nothing, so the other entries
    // still work.
    auto entry = [&](const char* name, const char* key,
                     void (LayerBubbleMenu::*handler)(engine::Ref*, TouchEventType)) {
        DialogLayout::wire(DialogLayout::touchableEntry(popup, name, key, kLayout), this, handler);
    };
    entry("Image_back_bg", "TEXT_BACK_GAME", &LayerBubbleMenu::backButtoncallback);
    entry("Image_quit_bg", "TEXT_QUIT_LEVEL", &LayerBubbleMenu::quitButtoncallback);

    auto* music = DialogLayout::child<engine::ui::Button>(popup, "Button_music", kLayout);
    auto* effect = DialogLayout::child<engine::ui::Button>(popup, "Button_effect", kLayout);
    DialogLayout::wire(DialogLayout::child<engine::ui::Button>(popup, "Button_close", kLayout),
                       this, &LayerBubbleMenu::closeButtonCallback);
    DialogLayout::closeOnEscape(layout.panelRoot, this, &LayerBubbleMenu::closeButtonCallback);
    // Back to the game first: the menu was opened by mistake more often than not.
    DialogLayout::focus(layout.panelRoot, popup->getChildByName("Image_back_bg"));
    DialogLayout::wire(effect, this, &LayerBubbleMenu::effectButtonCallback);
    DialogLayout::wire(music, this, &LayerBubbleMenu::musicButtonCallback);
    // The switches are attached before showSwitches is called on them.
    m_menu.attach(popup, music, effect);
    m_menu.showSwitches();

    auto* top = DialogLayout::child<engine::Node>(popup, "Image_top", kLayout);
    DialogLayout::setText(top, "Text_title", "TEXT_MENU", kLayout);
    return true;
}

void LayerBubbleMenu::onEnter() {
    engine::Layer::onEnter();
    // Done on entering rather than in init, so a start position set between create() and adding
    // the menu is used.
    m_menu.growIn(this, 0.0f);
}

void LayerBubbleMenu::close() {
    // Taps that arrive while the menu is already shrinking are ignored, so the sound and the
    // animation do not start again.
    if (m_menu.isClosing()) {
        return;
    }
    AudioManager::getInstance()->playEffectClick();
    m_menu.shrinkOut(this);
}

void LayerBubbleMenu::backButtoncallback(engine::Ref*, TouchEventType type) {
    if (DialogLayout::touchEnded(type)) {
        close();
    }
}

void LayerBubbleMenu::closeButtonCallback(engine::Ref*, TouchEventType type) {
    if (DialogLayout::touchEnded(type)) {
        close();
    }
}

void LayerBubbleMenu::quitButtoncallback(engine::Ref*, TouchEventType type) {
    if (!DialogLayout::touchEnded(type) || m_menu.isClosing()) {
        return;
    }
    // Set before anything else, so a further tap on Quit, Back or Close finds the menu closing and
    // returns.
    m_menu.setClosing();
    AudioManager::getInstance()->playEffectClick();
    // The parent has to be read before removeFromParent cuts the link to it.
    if (engine::Node* host = getParent()) {
        // The confirmation takes the menu's place among the host's layers.
        host->addChild(LayerBubbleQuitLevel::create(), getLocalZOrder());
    }
    // Removing may delete this menu: nothing of it is touched afterwards.
    removeFromParent();
}

void LayerBubbleMenu::effectButtonCallback(engine::Ref*, TouchEventType type) {
    if (DialogLayout::touchEnded(type)) {
        m_menu.toggleEffect();
    }
}

void LayerBubbleMenu::musicButtonCallback(engine::Ref*, TouchEventType type) {
    if (DialogLayout::touchEnded(type)) {
        m_menu.toggleMusic(false);
    }
}
