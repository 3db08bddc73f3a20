// The in-play boosters: the rainbow bubble, five extra shots and the third waiting slot.
#include "audio/AudioManager.h"
#include "data/DataCenter.h"
#include "data/LevelConfig.h"
#include "engine/core/Log.h"
#include "engine/scene/NodePath.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "play/BBubble.h"
#include "play/BubbleSceneNodes.h"
#include "play/LayerBubbleBase.h"
#include "play/PlayScreens.h"

namespace {

// The values serve as indexes into kFromLevel, boosterButtons and boosterCounts, and initBostter
// fills its callbacks and stocks in the same order. Reordering them here means reordering all of
// those.
enum Booster { kRainbow = 0, kAddBubble = 1, kExchange3 = 2 };

constexpr int kRainbowFromLevel = 6;
constexpr int kOthersFromLevel = 9;
constexpr int kAddBubbleLimit = 10;
constexpr int kExchange3Limit = 1;
constexpr float kIdleInterval = 5.0f;
// The first level of each booster, in the order of Booster.
constexpr std::array<int, 3> kFromLevel{kRainbowFromLevel, kOthersFromLevel, kOthersFromLevel};
constexpr const char* kLockFrame = "scene_next_lock.png";

}  // namespace

// Returns true when the booster is still locked, after showing the level that opens it. On level 5
// the rainbow is refused with "6"; on level 6 the call returns false and the caller goes on.
bool LayerBubbleBase::refuseLockedBooster(int booster) {
    const int from = kFromLevel[static_cast<std::size_t>(booster)];
    if (levelConfig->getLevelID() >= from)
        return false;
    PlayScreens::get().refuse(boosterButtons[static_cast<std::size_t>(booster)],
                              "TEXT_UNLOCKS_AT_LEVEL", std::to_string(from));
    return true;
}

// An empty stock shows a plus sign instead of a zero; a stock of 3 shows "3".
void LayerBubbleBase::refreshBoosterCount(int booster, int stock) {
    boosterCounts[static_cast<std::size_t>(booster)]->setString(
        stock < 1 ? std::string("+") : engine::format("%d", stock));
}

// Finds the controls by name under sceneRoot and uses them unchecked, so the scene must be loaded
// and hold every named node, with the expected type, before this runs. levelConfig must be set
// too, as the locks depend on it.
void LayerBubbleBase::initBostter() {
    bottomPanel = engine::NodePath::findChild(sceneRoot, bubble_scene::kBottom);
    using Callback = void (LayerBubbleBase::*)(engine::Ref*, TouchEventType);
    constexpr std::array<Callback, 3> callbacks{&LayerBubbleBase::useColorfullBubble,
                                                &LayerBubbleBase::useAddBubbleCallback,
                                                &LayerBubbleBase::useExchange3Callback};
    DataCenter* data = DataCenter::getInstance();
    const std::array<int, 3> stocks{data->getRainbowBallCount(), data->getAddBubbleCount(),
                                    data->getExchange3Count()};
    for (std::size_t i = 0; i < bubble_scene::kBoosters.size(); ++i) {
        const auto& names = bubble_scene::kBoosters[i];
        // The panel and the button of a booster share one listener, so a tap on either does the
        // same. The member pointer is copied into the lambda because the callbacks array ends with
        // this method.
        auto listener = [this, callback = callbacks[i]](engine::Ref* sender, TouchEventType type) {
            (this->*callback)(sender, type);
        };
        boosterPanels[i] =
            dynamic_cast<engine::ui::Widget*>(engine::NodePath::findChild(sceneRoot, names.panel));
        boosterPanels[i]->setTouchEnabled(true);
        boosterPanels[i]->addTouchEventListener(listener);
        boosterButtons[i] =
            dynamic_cast<engine::ui::Button*>(engine::NodePath::findChild(sceneRoot, names.button));
        boosterButtons[i]->addTouchEventListener(listener);
        boosterCounts[i] =
            dynamic_cast<engine::ui::Text*>(engine::NodePath::findChild(sceneRoot, names.count));
        refreshBoosterCount(static_cast<int>(i), stocks[i]);
    }
    // Kept in a field because the keyboard's menu key and the button bar use the same button.
    menuButton = dynamic_cast<engine::ui::Button*>(
        engine::NodePath::findChild(sceneRoot, bubble_scene::kMenuButton));
    menuButton->addTouchEventListener(
        [this](engine::Ref* sender, TouchEventType type) { menuButtonCallback(sender, type); });

    // A booster before its level is dimmed and carries a small lock.
    for (std::size_t i = 0; i < boosterButtons.size(); ++i) {
        if (levelConfig->getLevelID() >= kFromLevel[i])
            continue;
        // Only the look changes. The button still takes touches, which lets a tap on it reach
        // refuseLockedBooster and show the unlocking level.
        boosterButtons[i]->setBright(false);
        auto* lock = engine::ui::ImageView::create(kLockFrame, engine::ui::TextureResType::PLIST);
        lock->setName("Image_lock");
        lock->setScale(0.5f);
        const engine::Size size = boosterButtons[i]->getContentSize();
        // Placed relative to the button's size, toward its lower right: on a button of 100 by 50
        // the lock sits at (78, 15).
        lock->setPosition({size.width * 0.78f, size.height * 0.3f});
        boosterButtons[i]->addChild(lock, 5);
    }
    schedule([this](float dt) { dogIdle(dt); }, kIdleInterval, kIdleKey);
}

void LayerBubbleBase::useColorfullBubble(engine::Ref*, TouchEventType type) {
    // The order of the tests matters. Only a finished touch gets past the first, so pressing and
    // dragging show no message, and the lock is checked before the game state, so a locked booster
    // explains itself even during a shot. The rest come before tryConsumeRainbowlBall, so no unit
    // is spent on a bubble that is already a rainbow.
    if (type != TouchEventType::ENDED || refuseLockedBooster(kRainbow) ||
        gameStatus != GAME_STATUS_READY || shotBubble == nullptr ||
        shotBubble->getBubbleType() == BUBBLE_RAINBOW)
        return;
    AudioManager::getInstance()->playEffectClick();
    if (DataCenter::getInstance()->tryConsumeRainbowlBall(this))
        useRainbowBall();
}

void LayerBubbleBase::useAddBubbleCallback(engine::Ref*, TouchEventType type) {
    // The limit is checked before the stock is touched, so a tap after the tenth use costs
    // nothing.
    if (type != TouchEventType::ENDED || refuseLockedBooster(kAddBubble) ||
        gameStatus != GAME_STATUS_READY || addBubbleUses >= kAddBubbleLimit)
        return;
    AudioManager::getInstance()->playEffectClick();
    if (DataCenter::getInstance()->tryConsumeAddBubble(this))
        useAddBubble();
}

void LayerBubbleBase::useExchange3Callback(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED || refuseLockedBooster(kExchange3) ||
        gameStatus != GAME_STATUS_READY || exchangeUses >= kExchange3Limit)
        return;
    // The stock is asked last; use3Exchange runs only when a unit was really taken.
    if (DataCenter::getInstance()->tryConsumeExchange3(this))
        use3Exchange();
}

void LayerBubbleBase::useRainbowBall() {
    hideTech();
    AudioManager::getInstance()->playEffectRainbow();
    refreshBoosterCount(kRainbow, DataCenter::getInstance()->getRainbowBallCount());
    if (shotBubble != nullptr)
        shotBubble->changeBubble(BUBBLE_RAINBOW);
}

void LayerBubbleBase::useAddBubble() {
    hideTech();
    AudioManager* audio = AudioManager::getInstance();
    audio->playEffectAddMoreExchange();
    refreshBoosterCount(kAddBubble, DataCenter::getInstance()->getAddBubbleCount());
    audio->playEffectClick();
    // Only an empty slot gets a bubble; one already waiting (as at the start of a level of one
    // shot) would otherwise be left behind on the board panel.
    if (shotsLeft < 2 && nextBubble == nullptr)
        nextBubble = addShooterBubble(nextBoard->getPosition());
    // Both slot checks need the count from before the five shots are added; after the addition
    // shotsLeft would be at least 5 and neither slot would be filled.
    if (thirdUnlocked && shotsLeft < 3 && thirdBubble == nullptr)
        thirdBubble = addShooterBubble(thirdBoard->getPosition());
    // Gets the old and the new total, for example 1 and 6, so it has to run before shotsLeft
    // changes.
    addAdditionalBubble(shotsLeftLabel, shotsLeft, shotsLeft + 5);
    shotsLeft += 5;
    ++addBubbleUses;
    if (addBubbleUses >= kAddBubbleLimit)
        boosterButtons[kAddBubble]->setBright(false);
}

void LayerBubbleBase::use3Exchange() {
    hideTech();
    AudioManager::getInstance()->playEffectThreeExchange();
    if (auto* particles =
            dynamic_cast<engine::ParticleSystem*>(boardPanel->getChildByName("Particle_next2"))) {
        particles->setLocalZOrder(13);
        particles->resetSystem();
        particles->setVisible(true);
    }
    refreshBoosterCount(kExchange3, DataCenter::getInstance()->getExchange3Count());
    // Stays set even when there are too few shots to fill the slot now, so a later useAddBubble
    // can fill it.
    thirdUnlocked = true;
    if (engine::Node* lock = boardPanel->getChildByName("Image_next2_lock"))
        lock->setVisible(false);
    // shotsLeft includes the loaded bubble. With three left, one is loaded, one waits next and one
    // is free for the third slot; with two, there is none to show.
    if (shotsLeft > 2 && thirdBubble == nullptr)
        thirdBubble = addShooterBubble(thirdBoard->getPosition());
    ++exchangeUses;
    boosterButtons[kExchange3]->setBright(false);
}

void LayerBubbleBase::buyBostterSuccess(_BUY_ITEM_TYPE type) {
    // One row per booster: how to add to its stock, read that stock and apply the booster. The
    // code after the switch then works alike for all three.
    struct Bought {
        Booster booster;
        void (DataCenter::*add)(int);
        int (DataCenter::*stock)() const;
        void (LayerBubbleBase::*apply)();
    };
    Bought bought{};
    switch (type) {
        case BUY_ITEM_RAINBOW:
            bought = {kRainbow, &DataCenter::addRainbowBall, &DataCenter::getRainbowBallCount,
                      &LayerBubbleBase::useRainbowBall};
            break;
        case BUY_ITEM_BUBBLE_BOX:
            bought = {kAddBubble, &DataCenter::addAddBubble, &DataCenter::getAddBubbleCount,
                      &LayerBubbleBase::useAddBubble};
            break;
        case BUY_ITEM_EXCHANGE3:
            bought = {kExchange3, &DataCenter::addExchange3, &DataCenter::getExchange3Count,
                      &LayerBubbleBase::use3Exchange};
            break;
        default:
            // Other items bought in the shop have no effect on the board.
            return;
    }
    DataCenter* data = DataCenter::getInstance();
    // The shop has already taken the bought unit from the stock. When its report finds the
    // board busy (a shot in flight, the level won or lost) the unit goes back to the stock:
    // applied now it would turn a flying shot or reach a missing one.
    const bool ready = gameStatus == GAME_STATUS_READY && shotBubble != nullptr;
    if (!ready) {
        engine::log(
            "PLAY: booster %d bought while the board is not ready (state %d); kept in stock",
            static_cast<int>(type), static_cast<int>(gameStatus));
        (data->*bought.add)(1);
    }
    // Read after a possible return of the unit, so the label includes it: a stock of 0 that got
    // its unit back shows "1".
    const int stock = (data->*bought.stock)();
    // A stock of 0 is left to the apply step, which refreshes the label itself and puts up the
    // plus sign.
    if (stock > 0)
        refreshBoosterCount(bought.booster, stock);
    if (ready)
        (this->*bought.apply)();
}

// A failed purchase changes neither the board nor the counts, so there is nothing to undo here.
void LayerBubbleBase::buyBostterFailed(_BUY_ITEM_TYPE) {}
