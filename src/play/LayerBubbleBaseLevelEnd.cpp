// The end of a level: the win and its finale, the save-a-life offer and the loss.
#include <cmath>
#include <numbers>

#include "audio/AudioManager.h"
#include "data/DataCenter.h"
#include "data/LevelConfig.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseIn.h"
#include "engine/action/EaseOut.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Show.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/NodePath.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "play/BBubble.h"
#include "play/LayerBubbleBase.h"
#include "play/PlayScreens.h"
#include "play/ScoreRules.h"
#include "text/BubbleLanguage.h"

// Decides after a shot whether the level is won, lost or goes on, and plays out the ending. The
// win is staged: showWin first records it and pops what is left on the board, later fires the
// unused shots as bonus bubbles, and finally opens the win dialog. The first loss offers more
// shots for coins, while a refusal or a later loss ends in failQuitGame. gameStatus keeps the
// result from being recorded twice, and pendingScores tells when a stage of the finale has
// finished scoring.
void LayerBubbleBase::checkWin() {
    beforeBubbleWaiting();
}

// Both wins are tested before the shots left, so a last shot that empties the board wins even with
// shotsLeft at 0. An empty board wins whatever the level's win way is.
void LayerBubbleBase::checkWinReal() {
    refreshTargetCounter();
    // "At least": a board may hold more bones than its count (a bone after a blank row is not
    // counted), and the level must stay winnable.
    if (levelConfig->getWinWay() == WIN_WAY_BONES &&
        bonesCollected >= levelConfig->getBoneCount()) {
        showWin();
        return;
    }
    if (bubbleList.empty()) {
        showWin();
        return;
    }
    if (shotsLeft < 1)
        showFail();
    else
        bubbleWaiting();
}

// Made to be called again for each stage, with the state choosing the stage. With 5 bubbles on the
// board and 3 shots left, the first call drops the 5, a second fires the 3, and a third, with
// shotsLeft at 0, opens the dialog.
void LayerBubbleBase::showWin() {
    if (gameStatus != GAME_STATUS_WON) {
        // Set before anything drops: it sends the next showWin call to the later stages, stops
        // addScore from showing praise and makes clearBubble place pop-ups at the bubble itself.
        gameStatus = GAME_STATUS_WON;
        // The win is the player's from here, whatever comes during the finale (a closed
        // window included); the finale's points raise it at the end.
        DataCenter::getInstance()->winLevel(levelConfig->getLevelID(), stars, score, shotsFired);
        closeQuitDialogs();
        showDogi(DOGI_AM_WIN);
        rotateCannon(0);
        // With nothing to drop, no pop-up would come to move the finale on. The nested call takes
        // the other path, since the status is now won.
        if (bubbleList.empty()) {
            showWin();
            return;
        }
        // One pop-up is awaited for each bubble left, while pendingDrops at 0 keeps dropBubble
        // from counting these as a shot's drops.
        pendingScores = static_cast<int>(bubbleList.size());
        pendingDrops = 0;
        // A copy, because dropBubble takes bubbles out of bubbleList during the loop.
        const std::vector<BBubble*> left = bubbleList;
        // A bubble cleared in place adds no points, yet its pop-up still counts down
        // pendingScores.
        for (BBubble* b : left) b->setWinScore(0);
        for (BBubble* b : left) {
            board.set(b->getPos(), nullptr);
            dropBubble(b);
        }
        return;
    }

    AudioManager* audio = AudioManager::getInstance();
    audio->playEffectDogCheer();
    audio->pauseBGMusic();
    if (shotsLeft < 1) {
        // Lets the success sound, the raised result and the dialog happen only once, however often
        // showWin is called after this.
        if (finaleOver_)
            return;
        finaleOver_ = true;
        audio->playEffectSuccess();
        DataCenter::getInstance()->raiseWin(levelConfig->getLevelID(), stars, score);
        if (engine::Node* dialog = PlayScreens::get().createLevelWin())
            addChild(dialog, kDialogZ);
        return;
    }

    if (nextBubble != nullptr)
        nextBubble->removeFromParent();
    // Both pointers may name the same bubble, which must not be removed twice.
    if (thirdBubble != nullptr && thirdBubble != nextBubble)
        thirdBubble->removeFromParent();
    nextBubble = nullptr;
    thirdBubble = nullptr;
    shotsLeftLabel->setVisible(false);
    // Each unused shot scores once, either through its pop-up or directly when no bubble can be
    // made.
    pendingScores = shotsLeft;
    // Shots leave 0.05 seconds apart: four of them start at 0, 0.05, 0.10 and 0.15 seconds.
    for (int i = 0; i < shotsLeft; ++i) {
        runAction(engine::Sequence::create(engine::DelayTime::create(static_cast<float>(i) * 0.05f),
                                           engine::CallFunc::create([this] { winAndDropLast(); })));
    }
}

void LayerBubbleBase::winAndDropLast() {
    // Spent even when no bubble can be made, so that shotsLeft still reaches 0 and showWin can get
    // to the dialog.
    --shotsLeft;
    BBubble* b = levelConfig->createRandomBubble();
    if (b == nullptr) {
        engine::log("PLAY: no bonus bubble could be made; its points are added at once");
        // Goes through addScore so that pendingScores is counted down as well; otherwise the
        // finale would wait for a pop-up that never comes.
        addScore(kBonusShotScore, cannonSlotPosition());
        return;
    }
    b->setWinScore(kBonusShotScore);
    boardPanel->addChild(b, 11);
    // A whole number of degrees from 45 to 134, turned into radians for the cosine and sine below.
    // 90 gives about 1.571, straight up.
    const auto angle = static_cast<float>(static_cast<double>(engine::Random::next() % 90 + 45) *
                                          std::numbers::pi / 180.0);
    // The cannon takes the radians as degrees and barely moves; that is how it has always been.
    rotateCannon(angle);
    b->setPosition(cannonSlotPosition());
    pendingDrops = 0;
    const engine::Size board = boardPanel->getBoundingBox().size;
    const int reach =
        score_rules::bonusShotDistance(board.width, board.height, angle, engine::Random::next());
    const float r = static_cast<float>(reach);
    // Flies at 500 units a second whatever the distance, so 250 units take half a second, and then
    // pops through dropBubble.
    b->runAction(engine::Sequence::create(
        engine::MoveTo::create(
            r / 500.0f, b->getPosition() + engine::Vec2(r * std::cos(angle), r * std::sin(angle))),
        engine::CallFunc::create([this, b] { dropBubble(b); })));
}

// Once saveLife has raised saveCount, a further loss skips the offer and ends the level.
void LayerBubbleBase::showFail() {
    AudioManager* audio = AudioManager::getInstance();
    audio->pauseBGMusic();
    showDogi(DOGI_AM_FAIL);
    audio->playEffectDogSigh();
    if (saveCount < 1)
        showSaveOffer();
    else
        failQuitGame();
}

void LayerBubbleBase::showSaveOffer() {
    engine::Node* root = engine::LayoutReader::createNode(kSaveLayout);
    engine::Node* popup = engine::NodePath::findChild(root, "Panel_root/Panel_popup");
    auto* yes = dynamic_cast<engine::ui::Button*>(engine::NodePath::findChild(popup, "Button_yes"));
    auto* no = dynamic_cast<engine::ui::Button*>(engine::NodePath::findChild(popup, "Button_no"));
    auto* price = dynamic_cast<engine::ui::Text*>(engine::NodePath::findChild(yes, "Text_2"));
    auto* title =
        dynamic_cast<engine::ui::Text*>(engine::NodePath::findChild(popup, "Image_top/Text_title"));
    auto* remind1 = dynamic_cast<engine::ui::Text*>(
        engine::NodePath::findChild(popup, "Image_block_bg/Text_remind1"));
    auto* remind2 = dynamic_cast<engine::ui::Text*>(
        engine::NodePath::findChild(popup, "Image_block_bg/Text_remind2"));
    if (!yes || !no || !price || !title || !remind1 || !remind2) {
        // Without its layout the offer cannot be taken; the level is lost as if refused.
        engine::log("PLAY: %s lacks the save offer's nodes; the level ends", kSaveLayout);
        failQuitGame();
        return;
    }
    root->setAnchorPoint({0.5f, 0.5f});
    root->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    addChild(root, kDialogZ);
    // Set only while the offer is open. Accepting and refusing both test it and clear it, so an
    // offer is answered once.
    saveLayer = root;
    yes->addTouchEventListener(
        [this](engine::Ref* sender, TouchEventType type) { saveLevelAgree(sender, type); });
    no->addTouchEventListener(
        [this](engine::Ref* sender, TouchEventType type) { saveLevelReject(sender, type); });
    engine::Node* panelRoot = engine::NodePath::findChild(root, "Panel_root");
    // The refusal passes no sender, which saveLevelReject does not use.
    PlayScreens::get().dialogKeys(panelRoot, yes,
                                  [this] { saveLevelReject(nullptr, TouchEventType::ENDED); });
    price->setString(engine::format("%d", kSavePrice));
    BubbleLanguage::changeLanguage(title, "TEXT_SAVE_TITLE");
    BubbleLanguage::changeLanguage(remind1, "TEXT_SAVE_REMIND1");
    BubbleLanguage::changeLanguage(remind2, "TEXT_SAVE_REMIND2");

    // The pulse is built from the button's own scale in the layout and returns to it, so repeats
    // do not drift. One round lasts 2.7 seconds, 1.7 of them at rest.
    const float sx = yes->getScaleX();
    const float sy = yes->getScaleY();
    auto out = [](float d, float x, float y) {
        return engine::EaseOut::create(engine::ScaleTo::create(d, x, y), 1.0f);
    };
    auto in = [](float d, float x, float y) {
        return engine::EaseIn::create(engine::ScaleTo::create(d, x, y), 1.0f);
    };
    yes->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(0.3f), out(0.1f, 0.8f * sx, 1.1f * sy),
        in(0.2f, 1.1f * sx, 0.9f * sy), out(0.1f, 0.9f * sx, 1.05f * sy),
        in(0.1f, 1.05f * sx, 0.95f * sy), out(0.1f, 0.95f * sx, 1.05f * sy), in(0.1f, sx, sy),
        engine::DelayTime::create(1.7f))));
}

void LayerBubbleBase::saveLevelAgree(engine::Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED)
        return;
    AudioManager::getInstance()->resumeBGMusic();
    // Too few coins leaves the offer open, so the player can still refuse it or try again.
    if (saveLayer != nullptr && DataCenter::getInstance()->getCoinNum() < kSavePrice) {
        PlayScreens::get().refuse(dynamic_cast<engine::Node*>(sender), "TEXT_NOT_ENOUGH_COINS", "");
        return;
    }
    saveLife();
}

// The open offer is tested before the coins are taken, so a second tap after the offer has closed
// costs nothing. If the coins cannot be taken, nothing changes.
void LayerBubbleBase::saveLife() {
    if (saveLayer == nullptr || !DataCenter::getInstance()->consumeCoin(kSavePrice))
        return;
    ++saveCount;
    saveLayer->removeFromParent();
    saveLayer = nullptr;
    // Needs both the old and the new total, so it comes before shotsLeft is raised.
    addAdditionalBubble(shotsLeftLabel, shotsLeft, shotsLeft + kSaveShots);
    shotsLeft += kSaveShots;
    initBubble();
    runAction(engine::Sequence::create(
        engine::DelayTime::create(1.0f),
        engine::CallFunc::create([this] { setGameStatus(GAME_STATUS_READY); })));
}

void LayerBubbleBase::saveLevelReject(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED || saveLayer == nullptr)
        return;
    saveLayer->removeFromParent();
    saveLayer = nullptr;
    failQuitGame();
}

// The status test comes first, so a loss is recorded and its dialog opened only once.
void LayerBubbleBase::failQuitGame() {
    if (gameStatus == GAME_STATUS_FAILED)
        return;
    gameStatus = GAME_STATUS_FAILED;
    DataCenter::getInstance()->lostLevel(levelConfig->getLevelID());
    closeQuitDialogs();
    auto failSound =
        engine::CallFunc::create([] { AudioManager::getInstance()->playEffectFail(); });
    engine::Node* dialog = PlayScreens::get().createLevelLost();
    // The loss is already recorded by now; without a dialog only the delayed sound is left to
    // play.
    if (dialog == nullptr) {
        runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), failSound));
        return;
    }
    addChild(dialog, kDialogZ);
    // Added at once but hidden, so that its own steps can run and show it a second later.
    dialog->setVisible(false);
    // Run on the dialog itself, so the steps end with it if it goes first.
    dialog->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.0f), engine::Show::create(),
        engine::CallFunc::create([dialog] { PlayScreens::get().showLostMascot(dialog); }),
        failSound));
}

// Already true during the win finale, because showWin sets the status before the first bubble
// drops.
bool LayerBubbleBase::isResultDecided() const {
    return gameStatus == GAME_STATUS_WON || gameStatus == GAME_STATUS_FAILED;
}

// Takes away only the children that PlayScreens recognises as menus, so the mascot, effects and
// other dialogs stay.
void LayerBubbleBase::closeQuitDialogs() {
    // A copy: removing changes the list.
    const std::vector<engine::Node*> children = getChildren();
    for (engine::Node* child : children) {
        if (PlayScreens::get().isMenu(child))
            child->removeFromParent();
    }
}
