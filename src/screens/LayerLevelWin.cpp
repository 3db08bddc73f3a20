/*
 * Builds the dialog shown after a won level and drives its counting, lighting and turning with
 * engine actions. The figures come from the data centre's last win, read once while init runs, so
 * the win has to be recorded before create is called. Score and coins count on their own labels,
 * while the stars are lit by delayed actions on the layer that call back into showStar. Continue
 * shows the loading overlay and leaves for the map after a short delay.
 */
#include "screens/LayerLevelWin.h"

#include <algorithm>
#include <string>

#include "audio/AudioManager.h"
#include "data/DataCenter.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "screens/DialogLayout.h"
#include "screens/LoadingOverlay.h"
#include "screens/ScreenNavigation.h"
#include "screens/Tools.h"

namespace {

// How long the score and the coins count up.
constexpr float kCountSeconds = 2.0f;

// Stars are numbered from 1 in the layout, so star 2 is "Image_star_2" and the loops here run from
// 1 to kMaxStars.
std::string starName(int star) {
    return "Image_star_" + std::to_string(star);
}

engine::ui::ImageView* findStar(engine::Node* popup, int star) {
    const std::string name = starName(star);
    return DialogLayout::child<engine::ui::ImageView>(popup, name.c_str(), LayerLevelWin::kLayout);
}

}  // namespace

LayerLevelWin* LayerLevelWin::create() {
    return engine::initAndAutorelease(new LayerLevelWin());
}

bool LayerLevelWin::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    initLayout();
    // The Continue handler shows m_loading, so the overlay has to exist before a touch can arrive;
    // finishing it inside init ensures that.
    loadLoading();
    return true;
}

void LayerLevelWin::initLayout() {
    const DialogLayout layout = DialogLayout::load(this, kLayout);
    m_root = layout.root;
    m_popup = layout.popup;

    auto* next = DialogLayout::child<engine::ui::Button>(m_popup, "Button_nextlevel", kLayout);
    DialogLayout::wire(next, this, &LayerLevelWin::nextLevelButtoncallback);
    // The dialog's one way on.
    DialogLayout::closeOnEscape(layout.panelRoot, this, &LayerLevelWin::nextLevelButtoncallback);
    DialogLayout::focus(layout.panelRoot, next);
    if (next != nullptr) {
        // Each round rests 2 seconds before the wobble, so the button stands still when the dialog
        // first appears.
        next->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(2.0f), Tools::wobbleAction(1.0f, 1.0f))));
    }

    const DataCenter::LastWin win = DataCenter::getInstance()->getLastWin();
    if (auto* number = DialogLayout::child<engine::ui::Text>(m_popup, "Label_level_num", kLayout)) {
        number->setString(std::to_string(win.level));
    }
    auto* board = DialogLayout::child<engine::ui::Widget>(m_popup, "Image_score_board", kLayout);
    auto* score = DialogLayout::child<engine::ui::TextBMFont>(board, "Label_score", kLayout);

    // All three stars start gray, whatever the layout file shows; showStar later swaps the texture
    // of the earned ones only.
    for (int star = 1; star <= kMaxStars; ++star) {
        if (engine::ui::ImageView* image = findStar(m_popup, star)) {
            image->loadTexture(kStarOff, engine::ui::TextureResType::PLIST);
        }
    }

    m_timeline = engine::Timeline::create(kLayout, 0);
    m_dogRun = DialogLayout::child<engine::Sprite>(m_popup, "Sprite_dog_run", kLayout);
    if (m_timeline != nullptr) {
        m_root->runAction(m_timeline);
    }
    if (m_dogRun != nullptr) {
        m_dogRun->setVisible(true);
    }
    if (m_timeline != nullptr) {
        // Played as soon as the dialog is built, from frame 1 and without looping, where the lost
        // dialog waits for showDogiAM.
        m_timeline->gotoFrameAndPlay(1, false);
    }

    if (score != nullptr) {
        score->setString("0");
        Tools::addFontNum(score, 0, win.score, kCountSeconds);
    }
    // The coins the win paid count up with the score.
    if (auto* coins = DialogLayout::child<engine::ui::Text>(board, "Text_coins_won", kLayout)) {
        coins->setString("+0");
        // One delayed action per coin, spread evenly over the count: 4 coins change the text at
        // 0.5, 1, 1.5 and 2 seconds. With no coins the loop is skipped, so the division never sees
        // zero and "+0" stays. The actions run on the label they change, so they do not outlast
        // the captured pointer.
        for (unsigned int paid = 1; paid <= win.coins; ++paid) {
            coins->runAction(engine::Sequence::create(
                engine::DelayTime::create(kCountSeconds * static_cast<float>(paid) /
                                          static_cast<float>(win.coins)),
                engine::CallFunc::create(
                    [coins, paid] { coins->setString(engine::format("+%u", paid)); })));
        }
    }

    // Only three stars are drawn; a record claiming more lights the three.
    const int stars = std::clamp(win.stars, 0, kMaxStars);
    if (stars != win.stars) {
        engine::log("WIN: %d stars recorded for level %d; showing %d", win.stars, win.level, stars);
    }
    // Stars light at 0.5, 1 and 1.5 seconds. A pulse takes 1.2 seconds, so neighbouring stars
    // overlap. Running on the layer ties the captured this to the layer's own life.
    for (int j = 1; j <= stars; ++j) {
        runAction(engine::Sequence::create(engine::DelayTime::create(static_cast<float>(j) * 0.5f),
                                           engine::CallFunc::create([this, j] { showStar(j); })));
    }

    auto* light = DialogLayout::child<engine::ui::Widget>(m_popup, "Panel_light", kLayout);
    if (auto* big = DialogLayout::child<engine::Node>(light, "Image_biglight", kLayout)) {
        // A full turn every 20 seconds ends where it began, so the repeats join without a jump.
        big->runAction(engine::RepeatForever::create(engine::RotateBy::create(20.0f, 360.0f)));
    }

    DialogLayout::setText(DialogLayout::child<engine::Node>(m_popup, "Image_board_top", kLayout),
                          "Text_title", "TEXT_LEVEL_COMPLTED", kLayout);
    DialogLayout::setText(m_popup, "Text_level", "TEXT_LEVEL", kLayout);
    DialogLayout::setText(board, "Text_3", "TEXT_SCORE", kLayout);
    DialogLayout::setText(next, "Text_title", "TEXT_CONTINUE", kLayout);
}

void LayerLevelWin::loadLoading() {
    m_loading = LoadingOverlay::addHidden(this);
}

void LayerLevelWin::showStar(int star) {
    engine::ui::ImageView* image = findStar(m_popup, star);
    if (image == nullptr) {
        return;
    }
    // The layout's scale is the resting size: at 0.8 the star swells to 1.2 and returns, twice.
    // Call this only for a star at rest, since a call in mid-pulse would take the swollen size as
    // the new base.
    const float s = image->getScale();
    image->loadTexture(kStarOn, engine::ui::TextureResType::PLIST);
    image->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.3f, 1.5f * s), engine::ScaleTo::create(0.3f, s),
        engine::ScaleTo::create(0.3f, 1.5f * s), engine::ScaleTo::create(0.3f, s)));
}

void LayerLevelWin::nextLevelButtoncallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (!DialogLayout::touchEnded(type) || m_leaving) {
        return;
    }
    // Set before the delayed action starts, so a second press or Esc during the wait cannot queue
    // another scene change.
    m_leaving = true;
    m_loading->setVisible(true);
    AudioManager::getInstance()->playEffectClick();
    // The pause lets the loading panel be drawn before the map is built.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(0.01f),
        engine::CallFunc::create([] { ScreenNavigation::get().showSelectWin(); })));
}
