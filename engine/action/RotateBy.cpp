/*
 * Turns a node by an angle relative to its rotation at the start. Nothing is wrapped, so 720 makes
 * two full turns, and the reverse negates the angle.
 */
#include "engine/action/RotateBy.h"

#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    return autoreleased(new RotateBy(duration, deltaAngle));
}

void RotateBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_)
        target_->setRotation(start_ + delta_ * t);
}

FiniteTimeAction* RotateBy::reverse() const {
    return create(duration_, -delta_);
}

}  // namespace engine
