#include "screens/LayerHelp.h"

#include <array>
#include <utility>

#include "audio/AudioManager.h"
#include "engine/ui/Button.h"
#include "screens/DialogLayout.h"

namespace {

// What each key does, beside its key cap.
constexpr std::array<std::pair<const char*, const char*>, 6> kActions{{
    {"Text_aim", "TEXT_KEY_AIM"},
    {"Text_shoot", "TEXT_KEY_SHOOT"},
    {"Text_exchange", "TEXT_KEY_EXCHANGE"},
    {"Text_menu", "TEXT_KEY_MENU"},
    {"Text_pause", "TEXT_KEY_PAUSE"},
    {"Text_fullscreen", "TEXT_KEY_FULLSCREEN"},
}};

}  // namespace

LayerHelp* LayerHelp::create() {
    return engine::initAndAutorelease(new LayerHelp());
}

bool LayerHelp::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    const DialogLayout layout = DialogLayout::load(this, kLayout);
    auto* top = DialogLayout::child<engine::Node>(layout.popup, "Image_top", kLayout);
    DialogLayout::setText(top, "Text_title", "TEXT_HELP_KEYS", kLayout);
    auto* keys = DialogLayout::child<engine::Node>(layout.popup, "Panel_keys", kLayout);
    for (const auto& [name, key] : kActions) {
        DialogLayout::setText(keys, name, key, kLayout);
    }
    DialogLayout::wire(
        DialogLayout::child<engine::ui::Button>(layout.popup, "Button_close", kLayout), this,
        &LayerHelp::closeButtonCallback);
    DialogLayout::closeOnEscape(layout.panelRoot, this, &LayerHelp::closeButtonCallback);
    DialogLayout::focus(layout.panelRoot);
    return true;
}

void LayerHelp::closeButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (!DialogLayout::touchEnded(type)) {
        return;
    }
    AudioManager::getInstance()->playEffectClick();
    // Removing may delete this dialog: nothing of it is touched afterwards.
    removeFromParent();
}
