#pragma once

#include "engine/action/ActionEase.h"

namespace engine {

// Overshoots a little before it settles (overshoot 1.70158).
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(FiniteTimeAction* action);
    float ease(float t) const override;
    FiniteTimeAction* reverse() const override;

protected:
    explicit EaseBackOut(FiniteTimeAction* action) : ActionEase(action) {}
};

}  // namespace engine
