/*
 * Declares an ease that raises progress to a power fixed at creation; rates above 1 give the slow
 * start.
 */
#pragma once

#include "engine/action/ActionEase.h"

namespace engine {

// t^rate: starts slowly.
class EaseIn : public ActionEase {
public:
    static EaseIn* create(FiniteTimeAction* action, float rate);
    float ease(float t) const override;
    FiniteTimeAction* reverse() const override;

protected:
    EaseIn(FiniteTimeAction* action, float rate) : ActionEase(action), rate_(rate) {}
    float rate_;
};

}  // namespace engine
