#pragma once

#include "engine/action/ActionEase.h"

namespace engine {

// Pulls back a little before it moves (overshoot 1.70158).
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(FiniteTimeAction* action);
    float ease(float t) const override;
    FiniteTimeAction* reverse() const override;

protected:
    explicit EaseBackIn(FiniteTimeAction* action) : ActionEase(action) {}
};

}  // namespace engine
