// Landing, matching, clearing and dropping: how a shot comes to rest and what it takes with it.

#include "audio/AudioManager.h"
#include "data/PlainMaths.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeOut.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RotateBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/layout/Timeline.h"
#include "play/BBubble.h"
#include "play/BoardRules.h"
#include "play/LayerBubbleBase.h"
#include "play/ShotRules.h"

namespace {
// A shot settles at this speed, in units a second.
constexpr float kSettleSpeed = 1000.0f;
}  // namespace

// Tells when the flying shot has passed its nearest point to the landing cell. While the distance
// keeps shrinking it is recorded and the answer is false; 0 means none is recorded yet. Once it
// stops shrinking, the answer depends on the recorded minimum. With radius 30, distances of 120,
// 80 and 50 each give false, then 65 gives true because 50 is under 90.
bool LayerBubbleBase::isBubbleCollision() {
    const engine::Vec2 target = getMarixBubblePosition(landingCell);
    const float d = target.distance(shotBubble->getPosition());
    if (closestDistance == 0 || closestDistance > d) {
        closestDistance = d;
        return false;
    }
    return closestDistance < 3 * radius;
}

void LayerBubbleBase::adjustBubble() {
    const engine::Vec2 target = getMarixBubblePosition(landingCell);
    const float duration = shotBubble->getPosition().distance(target) / kSettleSpeed;
    // One settling move is started, so a single adJustOver call brings this to 0 and goes on to
    // stopShoot.
    pendingSettle = 1;
    shotBubble->runAction(
        engine::Sequence::create(engine::MoveTo::create(duration, target),
                                 engine::CallFunc::create([this] { adJustOver(); })));
}

void LayerBubbleBase::adJustOver() {
    --pendingSettle;
    if (pendingSettle == 0) {
        AudioManager::getInstance()->playEffectStopBubble();
        stopShoot();
    }
}

std::vector<Pos> LayerBubbleBase::getAllNeighborBubbleMatrix(Pos cell) {
    const auto cells =
        board_rules::neighbourCells(cell, board_rules::isFullRow(*levelConfig, cell.x));
    return {cells.begin(), cells.end()};
}

// Callers such as checkIceNeighbor use the bubble in each returned cell without a null test, so an
// empty cell must not appear in the result.
std::vector<Pos> LayerBubbleBase::getAllNeighborBubbleNotNull(Pos cell) {
    return board_rules::occupiedNeighbours(board, *levelConfig, cell);
}

void LayerBubbleBase::setStable(Pos cell) {
    board_rules::spreadSupport(board, *levelConfig, stableMarks, cell);
}

// Only gathers the iced neighbours; stopShoot thaws them. A bubble that touches several cleared
// ones goes into iceList once.
void LayerBubbleBase::checkIceNeighbor(BBubble* bubble) {
    if (bubble == nullptr)
        return;
    for (Pos n : getAllNeighborBubbleNotNull(bubble->getPos())) {
        BBubble* neighbour = board.at(n);
        if (neighbour->getICE() && !plain_maths::contains(iceList, neighbour))
            iceList.push_back(neighbour);
    }
}

// Places the settled shot, resolves what it removes and starts the animations. The shot then ends
// through counters: the last counted drop calls dropBubbleOver, and the last score pop-up calls
// dropBubbleAMOver. When nothing is removed, vibrateBubbleOver makes both calls instead.
void LayerBubbleBase::stopShoot() {
    rotateCannon(0);
    pendingDrops = 0;
    pendingScores = 0;
    // Taken before the shot joins bubbleList, so the shot itself is not in this count.
    pendingTurns = static_cast<int>(bubbleList.size()) - 1;

    const engine::Vec2 target = getMarixBubblePosition(landingCell);
    // A cell too close to the cannon cannot be held. Neither can one off the board or already
    // taken, which a well-traced shot never reaches; it is dropped the same way.
    const bool placeable = shot_rules::canHold(board, *levelConfig, landingCell);
    if (!placeable)
        engine::log("PLAY: shot settled in cell (%d, %d), which cannot hold it; dropped",
                    landingCell.x, landingCell.y);
    if (!placeable || shot_rules::isBelowDiscardLine(target.y, getBottomBorder(), radius)) {
        // Must be set before dropBubble, which reads it to leave the drop uncounted; clearBubble
        // reads it to show no pop-up.
        shotBubble->discarded = true;
        pendingTurns = 0;
        dropBubble(shotBubble);
        // No pop-up will come to count down the scores, so this end is called directly.
        dropBubbleAMOver();
        return;
    }

    // Board, cell and list must all know the shot before the rules run: the rules start from
    // landingCell, checkIceNeighbor asks for the bubble's cell, and dropBubble counts only bubbles
    // found in bubbleList.
    board.set(landingCell, shotBubble);
    shotBubble->setPos(landingCell);
    bubbleList.push_back(shotBubble);

    const auto resolution = shot_rules::resolve(board, *levelConfig, landingCell, shotBubble,
                                                [this](const BubbleBoard&) {
                                                    // The board argument is ignored because
                                                    // getUnstableBubble takes none and works from this
                                                    // layer's own state.
                                                    std::vector<Pos> cells;
                                                    for (BBubble* u : getUnstableBubble())
                                                        cells.push_back(u->getPos());
                                                    return cells;
                                                });
    const std::vector<Pos>& neighbours = resolution.neighbours;
    for (const auto& effect : resolution.effects) {
        if (effect.kind == shot_rules::Blast::Lightning)
            playEffectLighting(
                {boardPanel->getBoundingBox().size.width / 2, effect.source->getPositionY()});
        else
            playEffectBomb(effect.source->getPosition());
    }
    std::vector<BBubble*> removed;
    // The falling mark chooses between popping in place and dropping first in the last loop of
    // this method.
    for (const auto& removal : resolution.removed) {
        if (removal.cutLoose)
            removal.bubble->falling = 1;
        removed.push_back(removal.bubble);
    }
    // The full count is set before the first dropBubble, which counts down and ends the shot at 0.
    pendingDrops = static_cast<int>(removed.size());

    // Landing beside an iced bubble thaws it, and so does clearing or dropping a bubble
    // beside it.
    iceList.clear();
    checkIceNeighbor(shotBubble);
    for (BBubble* b : removed) checkIceNeighbor(b);
    // Thawing waits until the gathering is done, since checkIceNeighbor picks bubbles by their
    // ice.
    for (BBubble* iced : iceList) iced->unICE();
    iceList.clear();

    if (pendingDrops == 0) {
        if (!isNeedVirbate()) {
            // The call below takes 0 to -1, which passes the "less than 1" test, so the shot ends
            // at once. The single shake of the shot in the next branch works the same way.
            pendingShakes = 0;
            vibrateBubbleOver();
        } else if (neighbours.empty()) {
            pendingShakes = 0;
            shake(shotBubble);
        } else {
            // A stone does not shake but still has to be counted. With three neighbours, one of
            // them a stone, the stone takes 3 to 2 at once and the two shakes bring it to 0.
            pendingShakes = static_cast<int>(neighbours.size());
            // Collected first: a stone's immediate end may finish the shot before the loop
            // reaches the others.
            std::vector<BBubble*> shaking;
            for (Pos n : neighbours) shaking.push_back(board.at(n));
            for (BBubble* b : shaking) {
                if (b->getBubbleType() == BUBBLE_STONE)
                    vibrateBubbleOver();
                else
                    shake(b);
            }
        }
        return;
    }

    // Each counted bubble brings one addScore call, from its own pop-up or, for a bone, from the
    // flying bone that replaces it.
    pendingScores = pendingDrops;
    for (int i = 0; i < pendingScores && i < static_cast<int>(removed.size()); ++i) {
        BBubble* b = removed[static_cast<std::size_t>(i)];
        // Matched or blasted bubbles, and the shot itself, pop where they are; bubbles cut loose
        // fall a little first.
        if (b->falling == 0 || b->getPos() == landingCell)
            dropBubble(b);
        else
            downDropBubble(b);
    }
}

// Two dips of 5 units, 0.2 seconds in all. The moves go to fixed points taken at the start, so the
// bubble ends exactly where it began.
void LayerBubbleBase::shake(BBubble* bubble) {
    const engine::Vec2 at = bubble->getPosition();
    const engine::Vec2 down = at + engine::Vec2(0, -5);
    bubble->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.05f, down), engine::MoveTo::create(0.05f, at),
        engine::MoveTo::create(0.05f, down), engine::MoveTo::create(0.05f, at),
        engine::CallFunc::create([this] { vibrateBubbleOver(); })));
}

// With nothing removed, no drop or pop-up will end the shot, so both ends are called here after
// the last shake.
void LayerBubbleBase::vibrateBubbleOver() {
    --pendingShakes;
    if (pendingShakes < 1) {
        dropBubbleOver();
        dropBubbleAMOver();
    }
}

// Falls 10 to 209 units after a wait of 0.01 to 0.10 seconds. The time is the distance over 1000,
// so the speed is the same for each bubble: 150 units take 0.15 seconds. The bubble stays in
// bubbleList until the fall ends, because dropBubble takes it out.
void LayerBubbleBase::downDropBubble(BBubble* bubble) {
    const int d = static_cast<int>(engine::Random::next() % 200) + 10;
    const float delay = static_cast<float>(engine::Random::next() % 10 + 1) / 100.0f;
    bubble->runAction(
        engine::Sequence::create(engine::DelayTime::create(delay),
                                 engine::MoveBy::create(static_cast<float>(d) / 1000.0f,
                                                        engine::Vec2(0, -static_cast<float>(d))),
                                 engine::CallFunc::create([this, bubble] { dropBubble(bubble); })));
}

void LayerBubbleBase::burstSound(int type, float delay) {
    AudioManager* audio = AudioManager::getInstance();
    if (type == BUBBLE_BOMB) {
        audio->playEffectBomb();
    } else if (type == BUBBLE_THUNDER) {
        audio->playEffectThunder();
    } else {
        // Ordinary pops wait for the same delay as the first burst step in dropBubble, so sound
        // and picture start together. Bomb and thunder sounds ignore the delay.
        runAction(
            engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create([] {
                                         AudioManager::getInstance()->playEffectBubblePoping();
                                     })));
    }
}

// Starts the clearing animation, which ends in clearBubble, and without waiting for it takes the
// bubble out of bubbleList and the drop count. So dropBubbleOver can run while bursts are still
// playing; the scores arrive later.
void LayerBubbleBase::dropBubble(BBubble* bubble) {
    bubble->unICE();
    const bool bone = bubble->getBubbleType() == BUBBLE_BONE;
    if (bone) {
        // The flight is made by a separate bubble on this layer, because the bone itself belongs
        // to the board and is removed at the end of this method.
        BBubble* flying = BBubble::createBubble(BUBBLE_BONE_FLYING, false);
        if (flying != nullptr) {
            // A bone no shot counted on (a wheel threw it off between shots) still reaches the
            // counter, but shows no pop-up: its points would count down a later shot's.
            flying->discarded = bubble->discarded;
            addChild(flying);
            flying->setPosition(boardToWorld(bubble->getPosition()));
            // The icon's position is relative to its parent, so the parent has to convert it.
            const engine::Vec2 counter =
                boneIcon->getParent()->convertToWorldSpace(boneIcon->getPosition());
            flying->runAction(engine::Sequence::create(
                engine::Spawn::create(engine::ScaleTo::create(0.5f, 2.0f),
                                      engine::RotateBy::create(0.5f, 360.0f)),
                engine::MoveTo::create(0.5f, counter),
                engine::CallFunc::create([] { AudioManager::getInstance()->playEffectWinBone(); }),
                engine::CallFunc::create([this, flying] { clearBubble(flying); })));
        } else {
            // The bone reaches the counter all the same, at once, so the shot can end.
            engine::log("PLAY: no flying bone could be made; the bone is counted at once");
            boneReachedCounter();
            if (!bubble->discarded)
                addScore(findBubbleImg(BUBBLE_BONE_FLYING).points, bubble->getPosition());
        }
    } else {
        // A random wait of 0.05 to 0.24 seconds, so bubbles removed together do not all pop at the
        // same moment.
        const float delay = static_cast<float>(engine::Random::next() % 20 + 5) / 100.0f;
        const int type = bubble->getBubbleType();
        burstSound(type, delay);
        std::vector<engine::FiniteTimeAction*> steps{engine::DelayTime::create(delay)};
        const Bubble_IMG& image = findBubbleImg(type);
        if (image.clearEffect == BUBBLE_CLEAR_BURST) {
            for (std::size_t i = 0; i < image.burstFrames.size(); ++i) {
                // The first frame needs no wait of its own, as the steps already open with the
                // delay. With a delay of 0.10, three frames show at 0.10, 0.15 and 0.20 seconds.
                if (i > 0)
                    steps.push_back(engine::DelayTime::create(0.05f));
                const char* frame = image.burstFrames[i];
                steps.push_back(
                    engine::CallFunc::create([bubble, frame] { setSpriteImage(bubble, frame); }));
            }
        } else if (image.clearEffect == BUBBLE_CLEAR_FADE) {
            steps.push_back(engine::FadeOut::create(0.1f));
        }
        // Added whatever the clear effect is; a bubble with neither burst nor fade just waits and
        // is then cleared.
        steps.push_back(engine::CallFunc::create([this, bubble] { clearBubble(bubble); }));
        bubble->runAction(engine::Sequence::createWithVector(steps));
    }

    if (plain_maths::contains(bubbleList, bubble)) {
        // Only the drops a shot counted count down: a discarded bubble was never counted, and
        // the win finale drops with no count, so neither reaches the shot's end again.
        const bool counted = !bubble->discarded && pendingDrops > 0;
        if (counted)
            --pendingDrops;
        // Comes before dropBubbleOver, so that whatever it runs finds the list without this
        // bubble.
        removeFromBubbleList(bubble);
        if (counted && pendingDrops == 0)
            dropBubbleOver();
        // Other bubbles are removed by clearBubble when their animation ends. A bone has no such
        // animation, so it goes here, last, after its final use.
        if (bone)
            bubble->removeFromParent();
    }
}

void LayerBubbleBase::dropBubbleOver() {
    doSomethingAfterShoot();
}

void LayerBubbleBase::playEffectLighting(engine::Vec2 point) {
    showEffect(lightningSprite, point, 1.0f);
}

void LayerBubbleBase::playEffectBomb(engine::Vec2 point) {
    showEffect(bombSprite, point, 0.8f);
}

// The timeline may be null, as initLayout accepts a layout without one; the sprite is then simply
// shown and hidden. The hiding step runs on this layer, not on the sprite.
void LayerBubbleBase::showEffect(engine::Node* sprite, engine::Vec2 point, float seconds) {
    sprite->setVisible(true);
    if (effectTimeline != nullptr)
        effectTimeline->gotoFrameAndPlay(1, false);
    sprite->setPosition(point);
    runAction(engine::Sequence::create(
        engine::DelayTime::create(seconds),
        engine::CallFunc::create([sprite] { sprite->setVisible(false); })));
}
