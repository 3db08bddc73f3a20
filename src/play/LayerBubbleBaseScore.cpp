// Scoring: the pop-ups of removed bubbles, praise, the score bar, the stars and the bones.
#include <array>

#include "audio/AudioManager.h"
#include "data/LevelConfig.h"
#include "data/PlainMaths.h"
#include "engine/action/CallFunc.h"
#include "engine/action/FadeOut.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/RotateBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/core/Log.h"
#include "engine/scene/BitmapLabel.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextBMFont.h"
#include "play/BBubble.h"
#include "play/LayerBubbleBase.h"
#include "play/ScoreRules.h"

namespace {

// Turns cleared bubbles into points and uses the arrival of those points to end a shot.
// clearBubble puts a pop-up in the bubble's place, and the pop-up's last step calls addScore,
// which updates the totals, praise, bar and stars. addScore then counts down pendingScores and
// calls dropBubbleAMOver at 0, so a counted bubble that never scored would hold up the game. Bones
// also pass through boneReachedCounter, which keeps the target label current.
constexpr const char* kPopupFont = "common/font/battlestepcount.fnt";

// Ties a praise to its picture and to the AudioManager method that plays its sound.
struct PraiseLook {
    score_rules::Praise praise;
    const char* frame;
    unsigned int (AudioManager::*sound)();
};

// addScore looks rows up by the praise value, so their order does not matter. A praise without a
// row shows nothing and leaves praiseCount as it was.
constexpr std::array<PraiseLook, 4> kPraises{{
    {score_rules::Praise::Amazing, "bubble_effect_amazing.png", &AudioManager::playEffectAmazing},
    {score_rules::Praise::Awesome, "bubble_effect_awesome.png", &AudioManager::playEffectAwesome},
    {score_rules::Praise::Great, "bubble_effect_great.png", &AudioManager::playEffectGreat},
    {score_rules::Praise::Good, "bubble_effect_good.png", &AudioManager::playEffectGood},
}};

}  // namespace

void LayerBubbleBase::refreshTargetCounter() {
    if (levelConfig->getWinWay() == WIN_WAY_CLEAR)
        boneLabel->setString(engine::format("%zu", bubbleList.size()));
    else
        boneLabel->setString(engine::format("%d/%d", bonesCollected, levelConfig->getBoneCount()));
}

void LayerBubbleBase::boneReachedCounter() {
    ++bonesCollected;
    refreshTargetCounter();
    std::vector<engine::FiniteTimeAction*> wiggle;
    // Three turns each way add up to 0 degrees, so the icon ends at the angle it had, after 0.6
    // seconds.
    for (int i = 0; i < 6; ++i)
        wiggle.push_back(engine::RotateBy::create(0.1f, i % 2 == 0 ? -30.0f : 30.0f));
    boneIcon->runAction(engine::Sequence::createWithVector(wiggle));
    if (auto* particles =
            dynamic_cast<engine::ParticleSystem*>(boneIcon->getChildByName("Particle_bone")))
        particles->resetSystem();
}

// Last step of a bubble's removal. A flying bone is counted even if it is discarded; only the
// pop-up and its points are left out then.
void LayerBubbleBase::clearBubble(BBubble* bubble) {
    if (bubble == nullptr)
        return;
    const int type = bubble->getBubbleType();
    if (type == BUBBLE_BONE_FLYING)
        boneReachedCounter();
    if (!bubble->discarded) {
        // The score is held at 0 or more before the cast, since a negative number would turn into
        // a huge unsigned one on the label.
        auto* label = engine::BitmapLabel::create(
            plain_maths::numberFormat(static_cast<unsigned long>(std::max(0, bubble->getWinScore()))),
            kPopupFont);
        boardPanel->addChild(label, 12);
        // A bubble that fell before clearing shows its points at the cell it left, not where the
        // fall ended. In the finale the bubble's own position is used, as bonus bubbles never
        // landed in a cell.
        const bool ownPosition =
            gameStatus == GAME_STATUS_WON || type == BUBBLE_BONE || type == BUBBLE_BONE_FLYING;
        label->setPosition(ownPosition ? bubble->getPosition()
                                       : getMarixBubblePosition(bubble->getPos()));
        // Read now, because the bubble is removed below, well before the label's step runs 0.3
        // seconds later.
        const int points = bubble->getWinScore();
        const engine::Vec2 at = label->getPosition();
        // One step removes the label and adds the points: a removal of its own would stop the
        // sequence before the points arrive.
        label->runAction(
            engine::Sequence::create(engine::ScaleTo::create(0.3f, 1.2f),
                                     engine::CallFunc::create([this, label, points, at] {
                                         label->removeFromParent();
                                         addScore(points, at);
                                     })));
    }
    bubble->removeFromParent();
}

// Adds to the level's total and the shot's total, then refreshes what depends on them. The
// countdown comes last, so whatever dropBubbleAMOver starts sees the new score and stars.
void LayerBubbleBase::addScore(int points, engine::Vec2 position) {
    score = score_rules::addPoints(score, points);
    shotScore = score_rules::addPoints(shotScore, points);

    if (gameStatus != GAME_STATUS_WON) {
        const score_rules::Praise praise = score_rules::praiseFor(praiseCount, shotScore);
        for (const PraiseLook& look : kPraises) {
            if (look.praise != praise)
                continue;
            ++praiseCount;
            auto* sprite = engine::Sprite::createWithSpriteFrameName(look.frame);
            addChild(sprite);
            // The position is in board coordinates while the sprite belongs to this layer, so it
            // goes through world space.
            sprite->setPosition(convertToNodeSpace(boardToWorld(position)));
            (AudioManager::getInstance()->*look.sound)();
            sprite->runAction(engine::Sequence::create(engine::FadeOut::create(2.0f),
                                                       engine::RemoveSelf::create()));
        }
    }

    scoreLabel->setString(plain_maths::numberFormat(score));
    const float percent = score_rules::barPercent(score, levelConfig->getMaxScore());
    scoreBar->setPercent(percent);
    stars = score_rules::starsFor(percent, stars);

    // Never below 0: a pop-up no shot counted (none should come) cannot hold up the next one.
    if (pendingScores > 0 && --pendingScores == 0)
        dropBubbleAMOver();
}
