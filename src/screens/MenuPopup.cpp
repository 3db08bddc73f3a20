#include "screens/MenuPopup.h"

#include "audio/AudioManager.h"
#include "data/DataCenter.h"
#include "engine/action/Actions.h"
#include "engine/ui/Button.h"
#include "screens/Tools.h"

void MenuPopup::attach(engine::ui::Widget* popup, engine::ui::Button* music,
                       engine::ui::Button* effect) {
    m_popup = popup;
    m_music = music;
    m_effect = effect;
}

engine::Vec2 MenuPopup::startInPopupSpace(const engine::Node* menu) const {
    // The layout is centred on the screen, so its space matches the menu layer's only at the
    // design aspect; converting keeps the jump on the button in a wider window too.
    const engine::Node* parent = m_popup->getParent();
    const engine::Vec2 world = menu->convertToWorldSpace(m_startPos);
    return parent ? parent->convertToNodeSpace(world) : world;
}

void MenuPopup::growIn(const engine::Node* menu, float fromScale) {
    if (m_popup == nullptr) {
        return;
    }
    m_home = m_popup->getPosition();
    m_popup->setScale(fromScale);
    m_popup->setPosition(startInPopupSpace(menu));
    m_popup->runAction(Tools::menuJumpIn(m_home));
}

void MenuPopup::shrinkOut(engine::Node* menu) {
    if (m_closing) {
        return;
    }
    m_closing = true;
    if (m_popup == nullptr) {
        menu->removeFromParent();
        return;
    }
    // Closing while it still grows: the shrink takes over from wherever the growth has got.
    m_popup->stopAllActions();
    m_popup->runAction(
        engine::Sequence::create(Tools::menuJumpOut(startInPopupSpace(menu)),
                                 engine::CallFunc::create([menu] { menu->removeFromParent(); })));
}

void MenuPopup::showSwitches() {
    DataCenter* data = DataCenter::getInstance();
    if (m_effect != nullptr) {
        m_effect->setBright(data->getEffectOn());
    }
    if (m_music != nullptr) {
        m_music->setBright(data->getMusicOn());
    }
}

void MenuPopup::toggleEffect() {
    AudioManager::getInstance()->playEffectSwitch();
    if (m_effect != nullptr) {
        m_effect->setBright(!DataCenter::getInstance()->getEffectOn());
    }
    AudioManager::getInstance()->switchEffect();
}

void MenuPopup::toggleMusic(bool fromMapMenu) {
    AudioManager::getInstance()->playEffectSwitch();
    if (m_music != nullptr) {
        m_music->setBright(!DataCenter::getInstance()->getMusicOn());
    }
    AudioManager::getInstance()->switchMusic(fromMapMenu);
}
