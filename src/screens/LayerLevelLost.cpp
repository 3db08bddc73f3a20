#include "screens/LayerLevelLost.h"

#include "audio/AudioManager.h"
#include "data/DataCenter.h"
#include "engine/action/Actions.h"
#include "engine/layout/Timeline.h"
#include "engine/ui/Button.h"
#include "screens/DialogLayout.h"
#include "screens/LoadingOverlay.h"
#include "screens/Refusal.h"
#include "screens/ScreenNavigation.h"
#include "screens/Tools.h"

LayerLevelLost* LayerLevelLost::create() {
    return engine::initAndAutorelease(new LayerLevelLost());
}

bool LayerLevelLost::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    initLayout();
    loadLoading();
    return true;
}

void LayerLevelLost::initLayout() {
    const DialogLayout layout = DialogLayout::load(this, kLayout);
    m_root = layout.root;

    DialogLayout::wire(
        DialogLayout::child<engine::ui::Button>(layout.popup, "Button_close", kLayout), this,
        &LayerLevelLost::closeButtoncallback);
    DialogLayout::closeOnEscape(layout.panelRoot, this, &LayerLevelLost::closeButtoncallback);
    auto* retry = DialogLayout::child<engine::ui::Button>(layout.popup, "Button_retry", kLayout);
    DialogLayout::wire(retry, this, &LayerLevelLost::retryButtoncallback);
    DialogLayout::focus(layout.panelRoot, retry);
    if (retry != nullptr) {
        retry->runAction(Tools::createButtonAction(2.0f, 2.0f));
    }

    // Run now so that it holds still until showDogiAM plays it.
    m_timeline = engine::Timeline::create(kLayout, 0);
    if (m_timeline != nullptr) {
        m_root->runAction(m_timeline);
    }

    auto* top = DialogLayout::child<engine::Node>(layout.popup, "Image_board_top", kLayout);
    DialogLayout::setText(top, "Text_title", "TEXT_LEVEL_FAILED", kLayout);
    DialogLayout::setText(retry, "Text_title", "TEXT_LEVEL_REYTRY", kLayout);
}

void LayerLevelLost::loadLoading() {
    m_loading = LoadingOverlay::addHidden(this);
}

void LayerLevelLost::showDogiAM() {
    if (m_timeline != nullptr) {
        m_timeline->gotoFrameAndPlay(1, false);
    }
}

void LayerLevelLost::closeButtoncallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (!DialogLayout::touchEnded(type) || m_leaving) {
        return;
    }
    m_leaving = true;
    m_loading->setVisible(true);
    AudioManager::getInstance()->playEffectClick();
    // The pause lets the loading panel be drawn before the map is built.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(0.01f),
        engine::CallFunc::create([] { ScreenNavigation::get().showQuitSelect(); })));
}

void LayerLevelLost::retryButtoncallback(engine::Ref* sender,
                                         engine::ui::Widget::TouchEventType type) {
    if (!DialogLayout::touchEnded(type) || m_leaving) {
        return;
    }
    AudioManager::getInstance()->playEffectClick();
    Refusal::refuseWithoutLife(dynamic_cast<engine::Node*>(sender));
    // With no life left the shop opens on its life item and the dialog stays, as Play does on
    // the map; starting anyway would play a level the player cannot pay for.
    if (!DataCenter::getInstance()->tryMoreThanOneLife(nullptr)) {
        return;
    }
    m_leaving = true;
    // Removing may delete this dialog: nothing of it is touched afterwards.
    removeFromParent();
    ScreenNavigation::get().showLevel();
}
