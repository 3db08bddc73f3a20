// Aiming and shooting: the touch hooks, the aim line and firing.
#include "audio/AudioManager.h"
#include "data/PlainMaths.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TextBMFont.h"
#include "play/AimRules.h"
#include "play/BBubble.h"
#include "play/BoardRules.h"
#include "play/LayerBubbleBase.h"

namespace {
// Shared by every play layer and never reset, so the big dots go on where they were.
int dotPulse = 0;
// A finger that moves no farther than this keeps the aim line as it is.
constexpr float kAimSlack = 10.0f;
}  // namespace

// Returns false for a touch that must not aim: one that comes while the board is busy, or one on
// the exchange area, which has done its whole work by swapping the bubbles here.
bool LayerBubbleBase::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (gameStatus != GAME_STATUS_READY)
        return false;
    // Comes before the trace because drawLines gives up while shotBubble is null.
    refillCannon();
    if (isExchange(touch->getLocation())) {
        exchangeBubble();
        return false;
    }
    touchPoint = worldToBoard(touch->getLocation());
    // A touch only ever shoots along a line it has traced itself.
    aimAt(touchPoint);
    return true;
}

void LayerBubbleBase::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (gameStatus != GAME_STATUS_READY)
        return;
    const engine::Vec2 point = worldToBoard(touch->getLocation());
    // The distance is taken from the last accepted point, not the last event, so slow drags add
    // up: three moves of 4 in one direction measure 4, 8 and 12, and the third retraces the line.
    if (point.distance(touchPoint) <= kAimSlack)
        return;
    touchPoint = point;
    if (isExchange(touch->getLocation())) {
        clearDots();
        landingCell = NULL_POS;
        rotateCannon(0);
    } else {
        aimAt(touchPoint);
    }
}

void LayerBubbleBase::onTouchEnded(engine::Touch* touch, engine::Event*) {
    hideTech();
    if (gameStatus != GAME_STATUS_READY)
        return;
    // clearDots removes only the dots. landingCell keeps the result of the last trace, and fireAt
    // depends on it.
    touchPoint = worldToBoard(touch->getLocation());
    clearDots();
    // Letting go over the exchange area calls the shot off: the cannon turns upright and no
    // bubbles are swapped.
    if (isExchange(touch->getLocation())) {
        rotateCannon(0);
        return;
    }
    fireAt(touchPoint);
}

void LayerBubbleBase::aimAt(engine::Vec2 point) {
    clearDots();
    // drawLines can return without tracing, so the old cell is dropped first. Otherwise an aim
    // outside the limits would leave fireAt the cell of the line before it.
    landingCell = NULL_POS;
    drawLines(point);
}

// Expects an earlier aimAt to have set landingCell; shootAlongAim, the keyboard's way in,
// therefore traces its line just before calling this.
void LayerBubbleBase::fireAt(engine::Vec2 point) {
    const engine::Vec2 cannonAt = cannon->getPosition();
    if (isOutOfAngle(plain_maths::getAngle(cannonAt, point))) {
        rotateCannon(0);
        return;
    }
    // Without a traced landing cell on the board (the touch began out of range and moved too
    // little to trace) there is nowhere to settle: no shot.
    if (!board_rules::isPlayableCell(*levelConfig, landingCell) || board.at(landingCell)) {
        rotateCannon(0);
        return;
    }
    if (shotBubble == nullptr)
        return;
    // Normalized so that only the direction counts, not how far away the finger is: from a cannon
    // at (100, 0), the points (100, 50) and (100, 300) both give (0, 1).
    shotDirection = (point - cannonAt).getNormalized();
    shootBuuble();
    ++shotsFired;
}

void LayerBubbleBase::clearDots() {
    unschedule(kDotPulseKey);
    for (engine::Sprite* dot : dotList) {
        // The pool takes its reference before the dot leaves its parent; the other way round, the
        // removal could free the sprite while it is still needed.
        if (auto* bubble = dynamic_cast<BBubble*>(dot))
            dotPool_.emplace_back(bubble);
        dot->removeFromParent();
    }
    dotList.clear();
}

engine::Sprite* LayerBubbleBase::takeDot(int type) {
    if (dotPool_.empty())
        return BBubble::createBubble(static_cast<_BUBBLE_TYPE>(type), false);
    engine::RefPtr<BBubble> dot = std::move(dotPool_.back());
    dotPool_.pop_back();
    dot->changeBubble(static_cast<_BUBBLE_TYPE>(type));
    // Autoreleased like a new one: the board panel holds it from now on.
    dot->retain();
    dot->autorelease();
    return dot.get();
}

void LayerBubbleBase::addAimDots(const std::vector<AimDot>& dots, int zOrder) {
    const int type = shotBubble != nullptr ? shotBubble->getBubbleType() : BUBBLE_BLUE;
    for (const AimDot& dot : dots) {
        engine::Sprite* sprite = takeDot(type);
        if (sprite == nullptr)
            continue;
        // A dot from the pool still has the scale, position and rotation of its last line, so all
        // three are set again for each dot.
        sprite->setScale(0.2f);
        boardPanel->addChild(sprite, zOrder);
        sprite->setPosition(dot.position);
        sprite->setRotation(dot.rotation);
        dotList.push_back(sprite);
    }
}

// Compares in world space, so callers pass the touch's own location and not the board point. A
// point exactly on an edge counts as outside.
bool LayerBubbleBase::isExchange(engine::Vec2 worldPoint) {
    const engine::Vec2 origin =
        exchangeArea->getParent()->convertToWorldSpace(exchangeArea->getPosition());
    const engine::Size size = exchangeArea->getBoundingBox().size;
    return origin.x < worldPoint.x && worldPoint.x < origin.x + size.width &&
           origin.y < worldPoint.y && worldPoint.y < origin.y + size.height;
}

bool LayerBubbleBase::isOutOfAngle(float angle) {
    return aim_rules::isOutOfAngle(angle);
}

void LayerBubbleBase::drawLines(engine::Vec2 point) {
    const engine::Vec2 cannonAt = cannon->getPosition();
    const float angle = plain_maths::getAngle(cannonAt, point);
    // Leaves before the cannon is turned, so a point outside the limits keeps the cannon's present
    // rotation and draws no dots.
    if (isOutOfAngle(angle) || shotBubble == nullptr)
        return;
    rotateCannon(aim_rules::cannonRotation(cannonAt, point));
    tracedSteps = 0;
    drawSegment(shotBubble->getPosition(), angle);
    schedule([this](float dt) { lineSegmentMoving(dt); }, 0.1f, kDotPulseKey);
}

void LayerBubbleBase::lineSegmentMoving(float) {
    if (gameStatus != GAME_STATUS_READY)
        return;
    ++dotPulse;
    if (dotList.size() < 2)
        return;
    for (std::size_t i = 0; i < dotList.size(); ++i)
        dotList[i]->setScale(aim_rules::dotScale(static_cast<int>(i), dotPulse));
}

void LayerBubbleBase::shootBuuble() {
    if (shotsLeft < 1 || shotBubble == nullptr)
        return;
    shotScore = 0;
    praiseCount = 0;
    closestDistance = 0;
    AudioManager::getInstance()->playEffectBubbleShootShoot();
    lastShotTime = plain_maths::getcurrTime();
    showDogi(DOGI_AM_SHOOT);
    --shotsLeft;
    shotsLeftLabel->setString(plain_maths::numberFormat(static_cast<unsigned long>(shotsLeft)));
    // From here the touch hooks, the dot pulse and the booster callbacks turn away, since each of
    // them asks for GAME_STATUS_READY.
    setGameStatus(GAME_STATUS_SHOOTING);
    shotBubble->setLocalZOrder(10);
    auto frame = [this](const char* name) {
        return engine::CallFunc::create([this, name] { setSpriteImage(cannon, name); });
    };
    // Four firing frames of 0.1 seconds each, then Cannon_0.png again after 0.4 seconds. The names
    // are string literals, so the pointers captured by the callbacks stay valid.
    cannon->runAction(engine::Sequence::create(
        frame("Cannon_1.png"), engine::DelayTime::create(0.1f), frame("Cannon_2.png"),
        engine::DelayTime::create(0.1f), frame("Cannon_3.png"), engine::DelayTime::create(0.1f),
        frame("Cannon_4.png"), engine::DelayTime::create(0.1f), frame("Cannon_0.png"),
        engine::DelayTime::create(0.1f)));
    schedule([this](float dt) { moveBubble(dt); }, kFlightKey);
}
