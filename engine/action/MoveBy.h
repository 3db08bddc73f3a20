/*
 * Declares a relative move whose start point is read again on every start, so repeating it carries
 * the node further each time.
 */
#pragma once

#include "engine/action/FiniteTimeAction.h"
#include "engine/core/Vec2.h"

namespace engine {

class MoveBy : public FiniteTimeAction {
public:
    static MoveBy* create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FiniteTimeAction* reverse() const override;

protected:
    MoveBy(float duration, Vec2 delta) : FiniteTimeAction(duration), delta_(delta) {}
    Vec2 delta_;
    Vec2 start_;
};

}  // namespace engine
