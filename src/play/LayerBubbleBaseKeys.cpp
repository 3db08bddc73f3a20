// The keyboard and the pads on the board: turning the aim, the shot, the exchange, the menu,
// the pause and the button bar.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "play/AimRules.h"
#include "play/LayerBubbleBase.h"
#include "play/PlayScreens.h"

namespace {

using engine::KeyCode;

// +1 for a key that turns the aim left (counter-clockwise), -1 for one that turns it right.
int turnOf(KeyCode key) {
    switch (key) {
        case KeyCode::Left:
        case KeyCode::A:
        case KeyCode::PadLeft:
            return 1;
        case KeyCode::Right:
        case KeyCode::D:
        case KeyCode::PadRight:
            return -1;
        default:
            return 0;
    }
}

constexpr double kDegrees = 180.0 / std::numbers::pi;
// The turn stops a hair inside the aim's limits, so the direction it leaves is always one the
// aim takes whatever the rounding of the point it aims at.
constexpr float kLimitMargin = 0.01f;
constexpr float kAimReach = 300.0f;

// The aim's direction in degrees counter-clockwise from +x, kept within its limits.
float withinAimLimits(float degrees) {
    const float lowest = static_cast<float>(aim_rules::kLowestAngle * kDegrees) + kLimitMargin;
    const float highest = static_cast<float>(aim_rules::kHighestAngle * kDegrees) - kLimitMargin;
    return std::clamp(degrees, lowest, highest);
}

// A stick's aim nearer than this to the cannon's is left as it is.
constexpr float kStickSteadiness = 0.01f;

// The aim's direction the left stick points, in degrees counter-clockwise from +x, while it is
// pushed past half way; one below the horizon points at the nearer side.
std::optional<float> stickDirection() {
    const engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    const float x = events->getPadAxis(engine::PadAxis::LeftX);
    const float y = -events->getPadAxis(engine::PadAxis::LeftY);
    if (std::hypot(x, y) < engine::PadKeys::kPush)
        return std::nullopt;
    const auto degrees = static_cast<float>(std::atan2(y, x) * kDegrees);
    if (degrees >= 0)
        return degrees;
    return x < 0 ? 180.0f : 0.0f;
}

}  // namespace

void LayerBubbleBase::listenToKeys() {
    auto* listener = engine::EventListenerKeyboard::create();
    keyListener_ = listener;
    listener->onKeyPressed = [this](KeyCode key, engine::Event*) { return onKeyPressed(key); };
    listener->onKeyReleased = [this](KeyCode key, engine::Event*) { onKeyReleased(key); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, boardPanel);
    schedule([this](float) { aimByStick(); }, kStickAimKey);
}

void LayerBubbleBase::stopListeningToKeys() {
    if (!keyListener_)
        return;
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(keyListener_.get());
    keyListener_.reset();
    keyTurn_ = 0;
    unschedule(kStickAimKey);
}

bool LayerBubbleBase::onKeyPressed(KeyCode key) {
    if (const int turn = turnOf(key)) {
        keyTurn_ += turn;
        if (!isScheduled(kKeyTurnKey))
            schedule([this](float dt) { turnAim(dt); }, kKeyTurnKey);
        // The frame the key goes down turns the aim a step, so the shortest tap moves it.
        turnAim(1.0f / 60);
        keyTurnFrame_ = engine::Director::getInstance()->getTotalFrames();
        return true;
    }
    switch (key) {
        case KeyCode::Up:
        case KeyCode::Space:
        case KeyCode::PadA:
            shootAlongAim();
            return true;
        case KeyCode::Tab:
        case KeyCode::PadX:
            exchangeBubble();
            return true;
        case KeyCode::Escape:
        case KeyCode::PadB:
            // As the menu button would: only while it can be touched.
            if (menuButton != nullptr && menuButton->isVisible() && menuButton->isEnabled())
                menuButtonCallback(menuButton, TouchEventType::ENDED);
            return true;
        case KeyCode::P:
        case KeyCode::PadStart:
            addChild(PlayScreens::get().createPause(this), kDialogZ);
            return true;
        case KeyCode::Down:
        case KeyCode::PadY:
            openButtonBar();
            return true;
        default:
            return false;
    }
}

void LayerBubbleBase::openButtonBar() {
    if (buttonBar_ || boosterButtons[0] == nullptr)
        return;
    // Over the whole game screen, so that it hears the keys before the board; under the dialogs.
    PlayScreens::FocusBar bar;
    bar.buttons = {menuButton, boosterButtons[0], boosterButtons[1], boosterButtons[2]};
    bar.preferred = boosterButtons[0];
    bar.onEdge = [this](engine::ui::FocusMove move) {
        if (move != engine::ui::FocusMove::Up && move != engine::ui::FocusMove::Down)
            return false;
        closeButtonBar();
        return true;
    };
    bar.onKey = [this](KeyCode key) {
        if (key != KeyCode::Escape && key != KeyCode::PadB && key != KeyCode::PadY)
            return false;
        closeButtonBar();
        return true;
    };
    bar.onMouse = [this] { closeButtonBar(); };
    buttonBar_ = PlayScreens::get().openFocusBar(sceneRoot, bottomPanel, std::move(bar));
}

void LayerBubbleBase::closeButtonBar() {
    if (!buttonBar_)
        return;
    buttonBar_->removeFromParent();
    buttonBar_.reset();
}

void LayerBubbleBase::onKeyReleased(KeyCode key) {
    keyTurn_ -= turnOf(key);
    if (keyTurn_ == 0)
        unschedule(kKeyTurnKey);
}

engine::Vec2 LayerBubbleBase::cannonAimPoint() const {
    // The cannon's rotation is clockwise from straight up.
    const double radians = (90.0 - static_cast<double>(cannon->getRotation())) / kDegrees;
    return cannon->getPosition() + engine::Vec2(static_cast<float>(std::cos(radians)),
                                                static_cast<float>(std::sin(radians))) *
                                       kAimReach;
}

bool LayerBubbleBase::isAimHeard() const {
    // A key held down while a dialog came over the board turns nothing under it, nor does the
    // stick while it walks the button bar.
    return gameStatus == GAME_STATUS_READY && shotBubble != nullptr && !buttonBar_ &&
           engine::Director::getInstance()->getEventDispatcher()->wouldHearKeys(keyListener_.get());
}

void LayerBubbleBase::aimAlong(float degrees) {
    rotateCannon(90.0f - withinAimLimits(degrees));
    aimAt(cannonAimPoint());
}

void LayerBubbleBase::turnAim(float dt) {
    // The stick pointing the aim has it, whatever turns it besides.
    if (keyTurn_ == 0 || keyTurnFrame_ == engine::Director::getInstance()->getTotalFrames() ||
        !isAimHeard() || stickDirection())
        return;
    const float direction = keyTurn_ > 0 ? 1.0f : -1.0f;
    const bool fine =
        engine::Director::getInstance()->getEventDispatcher()->isKeyPressed(KeyCode::Shift);
    aimAlong(90.0f - cannon->getRotation() +
             direction * (fine ? kFineTurnSpeed : kKeyTurnSpeed) * dt);
}

void LayerBubbleBase::aimByStick() {
    const std::optional<float> degrees = stickDirection();
    if (!degrees || !isAimHeard())
        return;
    // Held still, the stick traces no new line each frame.
    const float now = 90.0f - cannon->getRotation();
    if (std::fabs(withinAimLimits(*degrees) - now) < kStickSteadiness && !dotList.empty())
        return;
    aimAlong(*degrees);
}

void LayerBubbleBase::shootAlongAim() {
    if (gameStatus != GAME_STATUS_READY || !refillCannon())
        return;
    hideTech();
    const engine::Vec2 point = cannonAimPoint();
    aimAt(point);
    clearDots();
    fireAt(point);
}
