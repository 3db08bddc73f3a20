/*
 * Declares a move to a fixed point.
 */
#pragma once

#include "engine/action/MoveBy.h"

namespace engine {

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, Vec2 position);
    void startWithTarget(Node* target) override;
    // Overrides the inherited reverse, since delta_ is still zero until the action has started.
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    MoveTo(float duration, Vec2 position) : MoveBy(duration, Vec2()), end_(position) {}
    Vec2 end_;
};

}  // namespace engine
