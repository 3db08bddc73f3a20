/*
 * Builds the quit confirmation from its layout and carries out the answer. Both handlers act only
 * on an ended touch and remove the dialog. Yes then records the loss and moves to the level
 * selection, while No leaves the level data untouched.
 */
#include "screens/LayerBubbleQuitLevel.h"

#include "audio/AudioManager.h"
#include "data/DataCenter.h"
#include "engine/ui/Button.h"
#include "screens/DialogLayout.h"
#include "screens/ScreenNavigation.h"

LayerBubbleQuitLevel* LayerBubbleQuitLevel::create() {
    return engine::initAndAutorelease(new LayerBubbleQuitLevel());
}

bool LayerBubbleQuitLevel::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    const DialogLayout layout = DialogLayout::load(this, kLayout);
    m_root = layout.root;

    DialogLayout::wire(DialogLayout::child<engine::ui::Button>(layout.popup, "Button_yes", kLayout),
                       this, &LayerBubbleQuitLevel::yesButtoncallback);
    DialogLayout::wire(DialogLayout::child<engine::ui::Button>(layout.popup, "Button_no", kLayout),
                       this, &LayerBubbleQuitLevel::noButtoncallback);
    // Escape and the pad's B run the No handler with a null sender, which it can take because it
    // ignores that argument.
    DialogLayout::closeOnEscape(layout.panelRoot, this, &LayerBubbleQuitLevel::noButtoncallback);
    // Staying is the safe answer.
    DialogLayout::focus(layout.panelRoot, layout.popup->getChildByName("Button_no"));
    // The title sits inside Image_top, not directly under the popup; if the image is missing, null
    // is passed on as the parent.
    auto* top = DialogLayout::child<engine::Node>(layout.popup, "Image_top", kLayout);
    DialogLayout::setText(top, "Text_title", "TEXT_QUIT_LEVEL_ASSURE", kLayout);
    auto* item = DialogLayout::child<engine::Node>(layout.popup, "Image_item", kLayout);
    DialogLayout::setText(item, "Text_remind", "TEXT_QUIT_LEVEL_BAD_NEWS", kLayout);
    return true;
}

void LayerBubbleQuitLevel::yesButtoncallback(engine::Ref*,
                                             engine::ui::Widget::TouchEventType type) {
    if (!DialogLayout::touchEnded(type)) {
        return;
    }
    AudioManager::getInstance()->playEffectClick();
    // Removing may delete this dialog; it is gone before the loss is recorded, so nothing can
    // press Yes a second time.
    removeFromParent();
    // From here on only the singletons are used, no member of the dialog, since it may already be
    // deleted.
    DataCenter* data = DataCenter::getInstance();
    // The loss is recorded before the screen changes, so the selection opens on data that already
    // includes it.
    data->lostLevel(data->getPlayLevelID());
    ScreenNavigation::get().showQuitSelect();
}

void LayerBubbleQuitLevel::noButtoncallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (!DialogLayout::touchEnded(type)) {
        return;
    }
    AudioManager::getInstance()->playEffectClick();
    removeFromParent();
}
