#include "screens/LayerHelp.h"

#include <array>
#include <string>
#include <utility>

#include "audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "screens/DialogLayout.h"

namespace {

// What each key does, beside its key cap.
constexpr std::array<std::pair<const char*, const char*>, 7> kActions{{
    {"Text_aim", "TEXT_KEY_AIM"},
    {"Text_shoot", "TEXT_KEY_SHOOT"},
    {"Text_exchange", "TEXT_KEY_EXCHANGE"},
    {"Text_boosters", "TEXT_KEY_BOOSTERS"},
    {"Text_menu", "TEXT_KEY_MENU"},
    {"Text_pause", "TEXT_KEY_PAUSE"},
    {"Text_fullscreen", "TEXT_KEY_FULLSCREEN"},
}};

// The pad's button for each row's key, at the row's right end (none for full screen).
constexpr std::array<const char*, 6> kPadButtons{"ui_pad_dpad.png", "ui_pad_a.png",
                                                 "ui_pad_x.png",    "ui_pad_y.png",
                                                 "ui_pad_b.png",    "ui_pad_start.png"};
// Where the buttons stand, from the panel's right edge, and how big.
constexpr float kPadButtonInset = 44.0f;
constexpr float kPadButtonScale = 0.72f;
// The room kept between a row's text and its pad button.
constexpr float kPadButtonGap = 8.0f;

// Puts the pad's buttons at the rows' right ends, a text too long for the room left before
// them made smaller.
void addPadButtons(engine::Node* keys) {
    if (keys == nullptr)
        return;
    const float x = keys->getContentSize().width - kPadButtonInset;
    for (std::size_t row = 0; row < kPadButtons.size(); ++row) {
        const std::string cap = "Image_key_" + std::to_string(row + 1);
        auto* key = DialogLayout::child<engine::Node>(keys, cap.c_str(), LayerHelp::kLayout);
        if (key == nullptr)
            continue;
        auto* button =
            engine::ui::ImageView::create(kPadButtons[row], engine::ui::TextureResType::PLIST);
        button->setName(engine::format("Image_pad_%zu", row + 1));
        button->setScale(kPadButtonScale);
        button->setPosition(x, key->getPositionY());
        keys->addChild(button);
        engine::Node* text = keys->getChildByName(kActions[row].first);
        if (text == nullptr)
            continue;
        const float room = x - button->getBoundingBox().size.width / 2 - kPadButtonGap -
                           text->getBoundingBox().getMinX();
        DialogLayout::fitWidth(text, room);
    }
}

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
    addPadButtons(keys);
    DialogLayout::wire(
        DialogLayout::child<engine::ui::Button>(layout.popup, "Button_close", kLayout), this,
        &LayerHelp::closeButtonCallback);
    DialogLayout::closeOnEscape(layout.panelRoot, this, &LayerHelp::closeButtonCallback);
    DialogLayout::focus(layout.panelRoot);
    return true;
}

// Esc calls this with a null sender, so only the touch type may be read.
void LayerHelp::closeButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (!DialogLayout::touchEnded(type)) {
        return;
    }
    AudioManager::getInstance()->playEffectClick();
    // Removing may delete this dialog: nothing of it is touched afterwards.
    removeFromParent();
}
