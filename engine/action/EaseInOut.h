#pragma once

#include "engine/action/ActionEase.h"

namespace engine {

// Slow at both ends; rate shapes both halves.
class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(FiniteTimeAction* action, float rate);
    float ease(float t) const override;
    FiniteTimeAction* reverse() const override;

protected:
    EaseInOut(FiniteTimeAction* action, float rate) : ActionEase(action), rate_(rate) {}
    float rate_;
};

}  // namespace engine
