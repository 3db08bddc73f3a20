/*
 * Declares an ease that takes a root of the progress, its degree fixed at creation; rates above 1
 * slow the end.
 */
#pragma once

#include "engine/action/ActionEase.h"

namespace engine {

// t^(1/rate): ends slowly.
class EaseOut : public ActionEase {
public:
    static EaseOut* create(FiniteTimeAction* action, float rate);
    float ease(float t) const override;
    FiniteTimeAction* reverse() const override;

protected:
    EaseOut(FiniteTimeAction* action, float rate) : ActionEase(action), rate_(rate) {}
    float rate_;
};

}  // namespace engine
