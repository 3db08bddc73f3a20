#include "screens/LayerNotSaving.h"

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "screens/DialogLayout.h"

namespace {

constexpr float kPlateWidth = 560;
constexpr float kPlateHeight = 290;
constexpr float kTextSize = 32;

}  // namespace

LayerNotSaving* LayerNotSaving::create() {
    return engine::initAndAutorelease(new LayerNotSaving());
}

bool LayerNotSaving::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    setName("NotSavingLayer");
    const DialogLayout layout = DialogLayout::load(this, kLayout);
    auto* plate = DialogLayout::child<engine::ui::Widget>(layout.popup, "Panel_paused", kLayout);
    DialogLayout::setText(plate, "Text_paused", kTextKey, kLayout);
    DialogLayout::setText(plate, "Text_resume", kPlayTextKey, kLayout);
    // The pause's plate, grown for three lines in the middle of the screen, with no pause sign.
    if (plate != nullptr) {
        plate->setContentSize(engine::Size(kPlateWidth, kPlateHeight));
        plate->setPosition(engine::Vec2(getContentSize().width / 2, getContentSize().height / 2));
        if (engine::Node* sign = plate->getChildByName("Sprite_pause"))
            sign->setVisible(false);
        if (auto* text = dynamic_cast<engine::ui::Text*>(plate->getChildByName("Text_paused"))) {
            text->setFontSize(kTextSize);
            text->setTextHorizontalAlignment(engine::ui::TextHAlignment::CENTER);
            text->setPosition(engine::Vec2(kPlateWidth / 2, kPlateHeight / 2 + 24));
        }
        // Clear of the plate's lower rim, which grows with the plate.
        if (engine::Node* play = plate->getChildByName("Text_resume"))
            play->setPosition(engine::Vec2(kPlateWidth / 2, 72));
    }
    // Removing may delete this layer: nothing of it is touched afterwards.
    const auto playOn = [this] { removeFromParent(); };
    DialogLayout::onTap(plate, playOn);
    DialogLayout::onKeys(layout.panelRoot,
                         {engine::KeyCode::Escape, engine::KeyCode::Enter, engine::KeyCode::Space,
                          engine::KeyCode::PadA, engine::KeyCode::PadB},
                         playOn);
    return true;
}
