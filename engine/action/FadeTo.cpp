/*
 * Blends a node's opacity from the value it has when the action starts to a fixed end value.
 */
#include "engine/action/FadeTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}

void FadeTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_)
        return;
    // Float arithmetic keeps the fraction until rounding: from 255 to 0 at t = 0.25, 191.25
    // becomes 191.
    float value = static_cast<float>(start_) + (static_cast<float>(end_) - start_) * t;
    target_->setOpacity(static_cast<std::uint8_t>(std::lround(value)));
}

}  // namespace engine
