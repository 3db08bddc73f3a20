/*
 * Builds the loading panel from its layout with the text in the player's language. addHidden and
 * show both go through create and differ in who holds the panel and whether it starts visible.
 */
#include "screens/LoadingOverlay.h"

#include "engine/scene/Director.h"
#include "engine/ui/Text.h"
#include "screens/DialogLayout.h"
#include "text/BubbleLanguage.h"

engine::Node* LoadingOverlay::create() {
    const DialogLayout layout = DialogLayout::build(kLayout);
    auto* loading = DialogLayout::child<engine::ui::Widget>(layout.popup, "Panel_loading", kLayout);
    if (auto* text = DialogLayout::child<engine::ui::Text>(loading, "Text_loading", kLayout)) {
        BubbleLanguage::changeLanguage(text, kTextKey);
    }
    return layout.root;
}

engine::Node* LoadingOverlay::addHidden(engine::Node* parent) {
    engine::Node* overlay = create();
    parent->addChild(overlay);
    // create gives a visible panel, so it is hidden here before a frame can draw it.
    overlay->setVisible(false);
    return overlay;
}

engine::Node* LoadingOverlay::show() {
    engine::Node* overlay = create();
    engine::Director::getInstance()->setNotificationNode(overlay);
    return overlay;
}
