/*
 * Declares an ease with a fixed curve, so unlike the rate-based eases it takes nothing but the
 * action to wrap.
 */
#pragma once

#include "engine/action/ActionEase.h"

namespace engine {

// t^5.
class EaseQuinticActionIn : public ActionEase {
public:
    static EaseQuinticActionIn* create(FiniteTimeAction* action);
    float ease(float t) const override;
    FiniteTimeAction* reverse() const override;

protected:
    explicit EaseQuinticActionIn(FiniteTimeAction* action) : ActionEase(action) {}
};

}  // namespace engine
