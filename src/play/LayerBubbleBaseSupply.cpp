// The bubble supply: the cannon and the waiting slots, the next shot and the exchange.
#include "audio/AudioManager.h"
#include "data/LevelConfig.h"
#include "engine/action/CallFunc.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Repeat.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/core/Log.h"
#include "engine/ui/TextBMFont.h"
#include "play/BBubble.h"
#include "play/LayerBubbleBase.h"
#include "play/SupplyRules.h"

namespace {
// Durations in seconds. The status turns ready only when these moves are over, so longer values
// also make the player wait longer for the next shot.
constexpr float kIntoCannon = 0.1f;
constexpr float kExchangeMove = 0.3f;
}  // namespace

// Makes a random bubble and puts it on the board panel, at a position in the panel's coordinates.
// The panel holds the bubble as its child; the caller gets a plain pointer, or null if none could
// be made.
BBubble* LayerBubbleBase::addShooterBubble(engine::Vec2 position) {
    BBubble* bubble = levelConfig->createRandomBubble();
    if (bubble == nullptr) {
        engine::log("PLAY: no shooter bubble could be made");
        return nullptr;
    }
    boardPanel->addChild(bubble, kShooterZ);
    bubble->setPosition(position);
    return bubble;
}

// Fills the slots at once, without movement. The pointers are simply overwritten, so bubbles they
// named before are not taken off the panel here.
void LayerBubbleBase::initBubble() {
    shotBubble = addShooterBubble(cannonSlotPosition());
    nextBubble = addShooterBubble(nextBoard->getPosition());
    if (thirdUnlocked)
        thirdBubble = addShooterBubble(thirdBoard->getPosition());
}

void LayerBubbleBase::bubbleWaiting() {
    showTech();
    if (gameStatus == GAME_STATUS_READY)
        return;
    if (shotsLeft < 6) {
        shotsLeftLabel->runAction(
            engine::Repeat::create(engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.8f),
                                                            engine::ScaleTo::create(0.2f, 1.0f)),
                                   10));
    }
    landingCell = NULL_POS;
    // Nothing waits only when the last shot is in the cannon; a fresh bubble then keeps the
    // cannon from ever going empty.
    if (nextBubble == nullptr)
        nextBubble = addShooterBubble(nextBoard->getPosition());
    if (nextBubble == nullptr) {
        // The shot is over all the same; the next touch tries again to fill the cannon.
        setGameStatus(GAME_STATUS_READY);
        return;
    }

    if (bubbleList.size() > 1) {
        std::vector<supply_rules::ListedBubble> listed;
        listed.reserve(bubbleList.size());
        for (BBubble* b : bubbleList)
            listed.push_back({b->getBubbleType(), board.at(b->getPos()) != nullptr});
        if (const auto type = supply_rules::lastColour(listed))
            nextBubble->changeBubble(static_cast<_BUBBLE_TYPE>(*type));
    }

    const bool won = gameStatus == GAME_STATUS_WON;
    const engine::Vec2 cannonAt = cannonSlotPosition();
    if (won) {
        nextBubble->setPosition(cannonAt);
    } else {
        nextBubble->runAction(engine::Sequence::create(
            engine::MoveTo::create(kIntoCannon, cannonAt),
            engine::CallFunc::create([this] { setGameStatus(GAME_STATUS_READY); })));
    }
    shotBubble = nextBubble;
    nextBubble = nullptr;

    // nextBubble and thirdBubble name only bubbles that wait in their slots; none is left
    // naming a bubble that has gone on to the cannon and the board.
    if (thirdUnlocked) {
        if (shotsLeft > 1) {
            if (thirdBubble != nullptr) {
                if (won)
                    thirdBubble->setPosition(nextBoard->getPosition());
                else
                    thirdBubble->runAction(
                        engine::MoveTo::create(kIntoCannon, nextBoard->getPosition()));
                nextBubble = thirdBubble;
            } else {
                nextBubble = addShooterBubble(nextBoard->getPosition());
            }
            thirdBubble = shotsLeft > 2 ? addShooterBubble(thirdBoard->getPosition()) : nullptr;
        }
    } else if (shotsLeft > 1) {
        nextBubble = addShooterBubble(nextBoard->getPosition());
    }
}

bool LayerBubbleBase::refillCannon() {
    if (shotBubble == nullptr && gameStatus == GAME_STATUS_READY && shotsLeft > 0)
        shotBubble = addShooterBubble(cannonSlotPosition());
    return shotBubble != nullptr;
}

void LayerBubbleBase::exchangeBubble() {
    hideTech();
    if (gameStatus != GAME_STATUS_READY || shotsLeft <= 1 || shotBubble == nullptr ||
        nextBubble == nullptr || shotBubble->getBubbleType() == BUBBLE_RAINBOW)
        return;
    gameStatus = GAME_STATUS_EXCHANGING;
    // An aim line drawn for the bubble leaving the cannon is no line of the next one (Tab
    // while a finger aims): it goes, and the finger aims again by moving.
    clearDots();
    landingCell = NULL_POS;
    AudioManager::getInstance()->playEffectExchange();
    const engine::Vec2 cannonAt = cannonSlotPosition();
    auto ready = [this] {
        return engine::CallFunc::create([this] { setGameStatus(GAME_STATUS_READY); });
    };
    if (!thirdUnlocked || shotsLeft == 2 || thirdBubble == nullptr) {
        nextBubble->runAction(engine::MoveTo::create(kExchangeMove, cannonAt));
        shotBubble->runAction(engine::Sequence::create(
            engine::MoveTo::create(kExchangeMove, nextBoard->getPosition()), ready()));
        std::swap(shotBubble, nextBubble);
        return;
    }
    nextBubble->runAction(engine::MoveTo::create(kExchangeMove, cannonAt));
    shotBubble->runAction(engine::MoveTo::create(kExchangeMove, thirdBoard->getPosition()));
    thirdBubble->runAction(engine::Sequence::create(
        engine::MoveTo::create(kExchangeMove, nextBoard->getPosition()), ready()));
    BBubble* oldCannon = shotBubble;
    shotBubble = nextBubble;
    nextBubble = thirdBubble;
    thirdBubble = oldCannon;
}

// Counts the label up from one number to the other, both included, with two quick pulses per
// number. Going from 0 to 5 shows six numbers at 0.08 s each, 0.48 s in all. The steps run on the
// label itself, so they end with it.
void LayerBubbleBase::addAdditionalBubble(engine::ui::TextBMFont* label, int from, int to) {
    std::vector<engine::FiniteTimeAction*> steps;
    for (int v = from; v <= to; ++v) {
        steps.push_back(
            engine::CallFunc::create([label, v] { label->setString(engine::format("%d", v)); }));
        for (float scale : {1.5f, 1.0f, 1.5f, 1.0f})
            steps.push_back(engine::ScaleTo::create(0.02f, scale));
    }
    // If from is greater than to, there are no steps and the label is left as it is.
    if (!steps.empty())
        label->runAction(engine::Sequence::createWithVector(steps));
}
