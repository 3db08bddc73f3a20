/*
 * Moves a node by an offset from wherever it stands at the start. Each update computes from that
 * start, so rounding errors do not pile up.
 */
#include "engine/action/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    return autoreleased(new MoveBy(duration, delta));
}

void MoveBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (target_)
        target_->setPosition(start_ + delta_ * t);
}

FiniteTimeAction* MoveBy::reverse() const {
    return create(duration_, -delta_);
}

}  // namespace engine
