/*
 * Declares a relative turn whose starting angle is read again on every start, so repeating it
 * keeps adding to the node's rotation.
 */
#pragma once

#include "engine/action/FiniteTimeAction.h"

namespace engine {

// Degrees, clockwise.
class RotateBy : public FiniteTimeAction {
public:
    static RotateBy* create(float duration, float deltaAngle);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FiniteTimeAction* reverse() const override;

protected:
    RotateBy(float duration, float delta) : FiniteTimeAction(duration), delta_(delta) {}
    float delta_;
    float start_ = 0.0f;
};

}  // namespace engine
