/*
 * Turns a node to an absolute angle by the shorter way, chosen when the action starts.
 */
#include "engine/action/RotateTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float angle) {
    return autoreleased(new RotateTo(duration, angle));
}

void RotateTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = std::fmod(target->getRotation(), 360.0f);
    delta_ = std::fmod(end_ - start_, 360.0f);
    // From 350 to 10 the difference is -340, which becomes 20, so the node ends at 370.
    if (delta_ > 180.0f)
        delta_ -= 360.0f;
    if (delta_ < -180.0f)
        delta_ += 360.0f;
}

void RotateTo::update(float t) {
    if (target_)
        target_->setRotation(start_ + delta_ * t);
}

}  // namespace engine
