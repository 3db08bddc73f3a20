// The level info panel of the level map.
#include <array>

#include "audio/AudioManager.h"
#include "data/DataCenter.h"
#include "data/LevelConfig.h"
#include "engine/action/CallFunc.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/Sequence.h"
#include "engine/core/Log.h"
#include "engine/layout/Timeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "screens/DialogLayout.h"
#include "screens/LayerSelectLevel.h"
#include "screens/MapPosition.h"
#include "screens/Refusal.h"
#include "screens/ScreenNavigation.h"
#include "screens/Tools.h"
#include "text/BubbleLanguage.h"

namespace {

// Tag of the Play button's wobble, so a new opening restarts it instead of stacking another.
constexpr int kPlayWobbleTag = 4201;

}  // namespace

// Loads the panel and keeps the nodes that each opening reuses. The popup's position is read here,
// before any slide has moved it, because showLevelInfo and both button handlers later bring the
// popup back to this point.
void LayerSelectLevel::initLevelInfoLayout() {
    const DialogLayout info = DialogLayout::load(this, INFO_LAYOUT_FILE);
    m_infoRoot = info.root;
    m_infoPopup = info.popup;
    if (m_infoPopup) {
        m_infoHome = m_infoPopup->getPosition();
    }
    // The stars are stored in name order, so index 0 is the first star to be lit. One the layout
    // lacks is skipped and those after it move up an index.
    for (const char* name : {"Image_star_1", "Image_star_2", "Image_star_3"}) {
        if (auto* star =
                DialogLayout::child<engine::ui::ImageView>(m_infoPopup, name, INFO_LAYOUT_FILE)) {
            m_infoStars.push_back(star);
        }
    }
    wire(DialogLayout::child<engine::ui::Button>(m_infoPopup, "Button_close", INFO_LAYOUT_FILE),
         &LayerSelectLevel::levelCloseButtonCallback);
    DialogLayout::closeOnEscape(info.panelRoot, this, &LayerSelectLevel::levelCloseButtonCallback);
    m_infoTimeline = engine::Timeline::create(INFO_LAYOUT_FILE, 0);
    if (m_infoTimeline) {
        m_infoRoot->runAction(m_infoTimeline);
    }
    auto* light = DialogLayout::child<engine::Node>(m_infoPopup, "Panel_light", INFO_LAYOUT_FILE);
    if (auto* biglight =
            DialogLayout::child<engine::Node>(light, "Image_biglight", INFO_LAYOUT_FILE)) {
        // A full turn every 20 seconds, 18 degrees a second; since it ends at the angle it began
        // with, the repeat shows no jump.
        biglight->runAction(engine::RepeatForever::create(engine::RotateBy::create(20.0f, 360)));
    }
}

// Fills the panel for the level that DataCenter holds as the play level, so that must be set
// before the call. The same nodes serve every level, so whatever depends on the level is set again
// in both directions, shown or hidden, lit or gray.
void LayerSelectLevel::showLevelInfo() {
    DataCenter* data = DataCenter::getInstance();
    const int level = data->getPlayLevelID();
    // A number outside 1..480 leaves before anything is shown or the level's configuration is
    // read.
    if (!MapPosition::isLevel(level)) {
        engine::log("MAP: no info panel for level %d", level);
        return;
    }
    m_infoRoot->setVisible(true);
    const int stars = data->getLevelStar(level);
    // With 2 stars earned, indexes 0 and 1 get the lit picture and index 2 the gray one.
    for (std::size_t i = 0; i < m_infoStars.size(); ++i) {
        m_infoStars[i]->loadTexture(
            static_cast<int>(i) < stars ? "ui_item_star.png" : "ui_item_star_gray.png",
            engine::ui::TextureResType::PLIST);
    }

    auto* boardTop =
        DialogLayout::child<engine::Node>(m_infoPopup, "Image_board_top", INFO_LAYOUT_FILE);
    if (auto* title =
            DialogLayout::child<engine::ui::Text>(boardTop, "Text_title", INFO_LAYOUT_FILE)) {
        // The bare word goes in first and is then read back to build the title; without this the
        // number would be added to the previous opening's title.
        BubbleLanguage::changeLanguage(title, "TEXT_LEVEL");
        title->setString(engine::format("%s %d", title->getString().c_str(), level));
    }
    if (m_infoTimeline) {
        m_infoTimeline->gotoFrameAndPlay(1, true);
    }
    auto* scoreBoard =
        DialogLayout::child<engine::Node>(m_infoPopup, "Image_score_board", INFO_LAYOUT_FILE);
    const int bones = data->getLevelAimNum(level);
    const bool toClear = data->getLevelConfig(level)->getWinWay() == WIN_WAY_CLEAR;
    auto* win = DialogLayout::child<engine::ui::Text>(scoreBoard, "Text_win", INFO_LAYOUT_FILE);
    if (win) {
        if (toClear) {
            BubbleLanguage::changeLanguage(win, "TEXT_CLEAR_ALL");
        } else {
            BubbleLanguage::changeLanguage(win, "TEXT_WIN");
            win->setString(engine::format("%s %d%s", win->getString().c_str(), bones,
                                          BubbleLanguage::getLanguageText("TEXT_GE").c_str()));
        }
    }
    // The bone beside the target is for levels won by bones; a level to clear has none.
    engine::Node* bone = scoreBoard ? scoreBoard->getChildByName("Sprite_bone") : nullptr;
    // Set before the layout below, which counts the bone's width only while the bone is visible.
    if (bone) {
        bone->setVisible(!toClear);
    }
    // The target and its bone side by side in the middle of the plate, a gap between them.
    if (win && scoreBoard) {
        const float gap = 14.0f;
        // Measured after the text is set, as the width changes with language and number; the scale
        // turns the content size into the width on the plate.
        const float textWidth = win->getContentSize().width * win->getScaleX();
        const float boneWidth =
            bone && bone->isVisible() ? bone->getContentSize().width * bone->getScaleX() : 0.0f;
        const float both = textWidth + (boneWidth > 0 ? gap + boneWidth : 0.0f);
        // Positions are taken as the middles of text and bone. On a plate 300 wide, a text of 100
        // and a bone of 36 make 150 with the gap: left is 75, the text goes to 125 and the bone to
        // 207, leaving 75 free at the right.
        const float left = (scoreBoard->getContentSize().width - both) / 2;
        win->setPositionX(left + textWidth / 2);
        if (boneWidth > 0) {
            bone->setPositionX(left + textWidth + gap + boneWidth / 2);
        }
    }

    if (m_infoPopup) {
        // A slide from an earlier opening or closing may still be running; left alone, it would
        // pull against the new one, and a closing would hide the panel at its end. The popup then
        // starts one visible width to the left of its home.
        m_infoPopup->stopAllActions();
        m_infoPopup->setPosition(m_infoHome.x - m_visibleSize.width, m_infoHome.y);
        m_infoPopup->runAction(Tools::leftInAction(m_infoHome));
    }

    auto* play =
        DialogLayout::child<engine::ui::Button>(m_infoPopup, "Button_nextlevel", INFO_LAYOUT_FILE);
    if (play) {
        wire(play, &LayerSelectLevel::levelPlayButtoncallback);
        play->stopActionByTag(kPlayWobbleTag);
        // A wobble stopped halfway leaves the button at an in-between scale, so the new one starts
        // again from full size.
        play->setScale(1.0f);
        engine::Action* wobble = Tools::createButtonAction(0.3f, 1.7f);
        wobble->setTag(kPlayWobbleTag);
        play->runAction(wobble);
        if (auto* text =
                DialogLayout::child<engine::ui::Text>(play, "Text_title", INFO_LAYOUT_FILE)) {
            BubbleLanguage::changeLanguage(text, "TEXT_PLAY");
            DialogLayout::fitWidth(text, play->getContentSize().width * DialogLayout::kTitleRoom);
        }
    }
    auto* comeOn = DialogLayout::child<engine::ui::Button>(m_infoPopup, "Button_nextlevel_disable",
                                                           INFO_LAYOUT_FILE);
    if (comeOn) {
        // Shares the Play handler, which for a locked level closes the panel and goes no further.
        wire(comeOn, &LayerSelectLevel::levelPlayButtoncallback);
        if (auto* text =
                DialogLayout::child<engine::ui::Text>(comeOn, "Text_title_3", INFO_LAYOUT_FILE)) {
            BubbleLanguage::changeLanguage(text, "TEXT_COME_ON");
            DialogLayout::fitWidth(text, comeOn->getContentSize().width * DialogLayout::kTitleRoom);
        }
    }
    const bool locked = data->isLevelLocked(level);
    if (comeOn) {
        comeOn->setVisible(locked);
    }
    if (play) {
        play->setVisible(!locked);
    }
}

// Hides the panel at once, without the slide of the close button, whether or not the level can
// then start.
void LayerSelectLevel::levelPlayButtoncallback(engine::Ref*,
                                               engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    AudioManager::getInstance()->playEffectClick();
    m_infoRoot->setVisible(false);
    if (m_infoPopup) {
        // Play may be pressed during the slide in; stopping it and restoring the home position
        // leaves the hidden popup at rest.
        m_infoPopup->stopAllActions();
        m_infoPopup->setPosition(m_infoHome);
    }
    DataCenter* data = DataCenter::getInstance();
    if (data->isLevelLocked(data->getPlayLevelID())) {
        return;
    }
    // Only tells the player about missing lives, at the life bar's parent or mid-screen when there
    // is no bar; whether the level starts is decided by tryMoreThanOneLife below.
    Refusal::refuseWithoutLife(m_lifeBar ? m_lifeBar->getParent() : nullptr);
    if (data->tryMoreThanOneLife(this)) {
        ScreenNavigation::get().showLevel();
    }
}

void LayerSelectLevel::levelCloseButtonCallback(engine::Ref*,
                                                engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED || !m_infoPopup) {
        return;
    }
    // The order matters: the root stays visible until the popup has slid out, and the popup
    // returns home only once hidden, so it isn't seen jumping back.
    m_infoPopup->runAction(engine::Sequence::create(
        Tools::rightOutAction(),
        engine::CallFunc::create([this] { m_infoRoot->setVisible(false); }),
        engine::CallFunc::create([this] { m_infoPopup->setPosition(m_infoHome); })));
}
