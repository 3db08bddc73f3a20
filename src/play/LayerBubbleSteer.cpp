#include "play/LayerBubbleSteer.h"

#include <algorithm>

#include "data/LevelConfig.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseOut.h"
#include "engine/action/FadeTo.h"
#include "engine/action/RotateBy.h"
#include "engine/action/Sequence.h"
#include "engine/core/Log.h"
#include "engine/scene/Sprite.h"
#include "play/BBubble.h"
#include "play/BoardRules.h"
#include "play/SteerAimTrace.h"
#include "play/SteerRules.h"

namespace {

constexpr float kTurnEaseRate = 2.4f;
// The wheel ring under the bubbles: faint at rest, brighter while the wheel turns.
constexpr const char* kWheelRingFrame = "bubble_effect_wheel.png";
constexpr const char* kWheelRingName = "Sprite_wheel_ring";
constexpr int kWheelRingZ = 0;
constexpr std::uint8_t kRingResting = 56;
constexpr std::uint8_t kRingTurning = 235;
constexpr float kRingFade = 0.15f;

}  // namespace

LayerBubbleSteer* LayerBubbleSteer::create() {
    return engine::initAndAutorelease(new LayerBubbleSteer());
}

bool LayerBubbleSteer::init() {
    if (!LayerBubbleBase::init())
        return false;
    const engine::Size panel = boardPanel->getBoundingBox().size;
    geometry_.emplace(*levelConfig, radius, panel.width, panel.height);
    return true;
}

void LayerBubbleSteer::onEnter() {
    LayerBubbleBase::onEnter();
    setUpWheel();
    addWheelRing();
    schedule([this](float dt) { rotateCheck(dt); }, kFieldCheckKey);
}

void LayerBubbleSteer::setUpWheel() {
    std::vector<BBubble*> hubs;
    for (BBubble* b : bubbleList) {
        if (b->getBubbleType() == BUBBLE_STEERING)
            hubs.push_back(b);
    }
    const int level = levelConfig->getLevelID();
    Pos hubCell = kDefaultHubCell;
    if (hubs.empty()) {
        engine::log("PLAY: level %d has no wheel hub; the wheel turns about cell (%d, %d)", level,
                    hubCell.x, hubCell.y);
    } else {
        centreBubble = hubs.back();
        hubCell = centreBubble->getPos();
        if (hubs.size() > 1)
            engine::log(
                "PLAY: level %d has %zu wheel hubs; the last one, in cell (%d, %d), holds "
                "the wheel",
                level, hubs.size(), hubCell.x, hubCell.y);
    }
    geometry_->setHub(hubCell, geometry_->unturnedPoint(hubCell));
    for (BBubble* b : bubbleList) {
        b->setPosition(getMarixBubblePosition(b->getPos()));
        // Named after its cell, which it keeps however the wheel turns, so that scripts and
        // scene dumps can follow a bubble round.
        b->setName(engine::format("Bubble_%d_%d", b->getPosX(), b->getPosY()));
    }
}

void LayerBubbleSteer::addWheelRing() {
    wheelRing_ = engine::Sprite::createWithSpriteFrameName(kWheelRingFrame);
    if (wheelRing_ == nullptr) {
        engine::log("PLAY: no frame %s; the wheel turns without its ring", kWheelRingFrame);
        return;
    }
    boardPanel->addChild(wheelRing_, kWheelRingZ, kWheelRingName);
    wheelRing_->setPosition(geometry_->hubPosition());
    wheelRing_->setOpacity(kRingResting);
}

engine::Vec2 LayerBubbleSteer::getMarixBubblePosition(Pos cell) {
    return geometry_->cellCentre(cell);
}

void LayerBubbleSteer::drawSegment(engine::Vec2 start, float angle) {
    const SteerAimTrace trace =
        SteerAimTrace::trace(board, *levelConfig, *geometry_, getBottomBorder(), start, angle);
    traceCell = trace.traceCell;
    landingCell = trace.landingCell;
    tracedSteps = trace.steps;
    lastTraceAngle = trace.lastAngle;
    // The dots have no z-order of their own: they pass under the wheel's bubbles.
    addAimDots(trace.dots, 0);
}

Pos LayerBubbleSteer::checkPosBySegment(engine::Vec2 from, engine::Vec2 to) {
    return geometry_->cellAt((from + to) / 2.0f);
}

void LayerBubbleSteer::moveBubble(float) {
    const engine::Vec2 s = shotBubble->getPosition();
    if (s.x < getLeftBorder() || s.x > getRightBorder())
        shotDirection.x = -shotDirection.x;
    if (s.y > getTopBorder())
        shotDirection.y = -shotDirection.y;
    shotBubble->setPosition(s + shotDirection * kShotStep);
    if (isBubbleCollision()) {
        unschedule(kFlightKey);
        adjustBubble();
    } else if (s.y < getBottomBorder() + radius && shotDirection.y < 0) {
        // It missed its cell and came back down past the cannon. It still settles into that
        // cell, gliding to where the cell is drawn, so bubble and cell never disagree.
        unschedule(kFlightKey);
        engine::log("PLAY: the shot came back down; it settles into cell (%d, %d)", landingCell.x,
                    landingCell.y);
        adjustBubble();
    }
}

void LayerBubbleSteer::beforeBubbleWaiting() {
    checkWinReal();
}

void LayerBubbleSteer::doSomethingAfterShoot() {
    rotate();
}

std::vector<BBubble*> LayerBubbleSteer::getUnstableBubble() {
    std::vector<BBubble*> loose;
    for (Pos cell :
         board_rules::cellsCutFromHub(board, *levelConfig, stableMarks, geometry_->hubCell()))
        loose.push_back(board.at(cell));
    return loose;
}

float LayerBubbleSteer::getLeftBorder() {
    return geometry_->leftBorder();
}

float LayerBubbleSteer::getRightBorder() {
    return geometry_->rightBorder();
}

float LayerBubbleSteer::getTopBorder() {
    return geometry_->topBorder();
}

float LayerBubbleSteer::getBottomBorder() {
    return cannon->getPositionY();
}

bool LayerBubbleSteer::isNeedVirbate() {
    return false;
}

std::vector<Pos> LayerBubbleSteer::getBubbleRoundByRound(int n) {
    return geometry_->ring(n);
}

float LayerBubbleSteer::getSteerRotation() {
    return steer_rules::turnFor(getMarixBubblePosition(landingCell), geometry_->hubPosition(),
                                lastTraceAngle);
}

void LayerBubbleSteer::rotate() {
    const float turn = bubbleList.size() > 1 ? getSteerRotation() : 0.0f;
    pendingTurns = 0;
    if (turn == 0.0f) {
        wheelStopped();
        return;
    }
    geometry_->addTurn(turn);
    const float duration = steer_rules::turnDuration(turn);
    const engine::Vec2 hub = geometry_->hubPosition();
    if (centreBubble)
        centreBubble->runAction(engine::RotateBy::create(duration, turn));
    turnWheelRing(turn, duration);
    // Counted as they start, so the count always matches the moves that will end.
    for (BBubble* b : bubbleList) {
        if (b == centreBubble.get())
            continue;
        const engine::Vec2 q = b->getPosition();
        const engine::Vec2 end = geometry_->turnedAboutHub(q, turn);
        const Pos cell = b->getPos();
        auto over = engine::CallFunc::create([this, cell, end] { rotateOver(cell, end); });
        ++pendingTurns;
        const engine::Size size = b->getBoundingBox().size;
        if (!(size.width > 0.0f) || !(size.height > 0.0f)) {
            // Nothing to pivot (a bubble without its picture): it takes its place at the end.
            b->runAction(engine::Sequence::create(engine::DelayTime::create(duration), over));
            continue;
        }
        // Pivot about the hub without moving on screen: the anchor goes to the hub's point.
        b->setAnchorPoint({(hub.x - q.x) / size.width + 0.5f, (hub.y - q.y) / size.height + 0.5f});
        b->setPosition(hub);
        b->runAction(engine::Sequence::create(
            engine::EaseOut::create(engine::RotateBy::create(duration, turn), kTurnEaseRate),
            over));
    }
    if (pendingTurns == 0)
        wheelStopped();
}

void LayerBubbleSteer::rotateOver(Pos cell, engine::Vec2 end) {
    if (pendingTurns == 0)
        return;
    --pendingTurns;
    for (BBubble* b : bubbleList) {
        if (b->getPos() != cell)
            continue;
        b->setAnchorPoint({0.5f, 0.5f});
        b->setPosition(end);
        b->setRotation(0);
        break;
    }
    if (pendingTurns == 0)
        wheelStopped();
}

void LayerBubbleSteer::wheelStopped() {
    // Whatever the turn carried out falls now, as part of this shot.
    rotateCheck(0);
    dropBubbleAMOver();
}

void LayerBubbleSteer::rotateCheck(float) {
    const float left = getLeftBorder();
    const float right = getRightBorder();
    const float top = getTopBorder();
    const float bottom = getBottomBorder();
    // A copy: each fall takes its bubble out of the list.
    const std::vector<BBubble*> bubbles = bubbleList;
    bool fell = false;
    for (BBubble* b : bubbles) {
        // The hub never leaves; a bubble mid-turn is not where it will be; one no longer in
        // its cell is already leaving with its shot.
        if (b == centreBubble.get() || b->getAnchorPoint() != engine::Vec2(0.5f, 0.5f) ||
            board.at(b->getPos()) != b)
            continue;
        if (steer_rules::isOutsideField(b->getPosition(), left, right, top, bottom)) {
            throwOff(b);
            fell = true;
        }
    }
    if (!fell)
        return;
    for (BBubble* b : getUnstableBubble()) throwOff(b);
}

void LayerBubbleSteer::throwOff(BBubble* bubble) {
    board.set(bubble->getPos(), nullptr);
    const bool ownedByShot = bubble->getBubbleType() == BUBBLE_BONE &&
                             gameStatus == GAME_STATUS_SHOOTING && shotHandled == 0 &&
                             pendingDrops == 0;
    if (ownedByShot) {
        // Its flying copy's pop-up counts down this shot.
        ++pendingScores;
    } else {
        bubble->discarded = true;
    }
    dropBubble(bubble);
}

void LayerBubbleSteer::turnWheelRing(float degrees, float duration) {
    if (wheelRing_ == nullptr)
        return;
    wheelRing_->runAction(
        engine::EaseOut::create(engine::RotateBy::create(duration, degrees), kTurnEaseRate));
    wheelRing_->runAction(engine::Sequence::create(
        engine::FadeTo::create(kRingFade, kRingTurning),
        engine::DelayTime::create(std::max(0.0f, duration - 2 * kRingFade)),
        engine::FadeTo::create(kRingFade, kRingResting)));
}
