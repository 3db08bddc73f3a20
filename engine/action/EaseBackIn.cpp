/*
 * Eases an inner action along a cubic that dips below 0 before climbing to 1. Its reverse puts the
 * opposite curve around the reversed inner action.
 */
#include "engine/action/EaseBackIn.h"

#include <cmath>

#include "engine/action/EaseBackOut.h"
#include "engine/core/Log.h"

namespace engine {

EaseBackIn* EaseBackIn::create(FiniteTimeAction* action) {
    if (!action) {
        log("ACTION: EaseBackIn with a null action");
        return nullptr;
    }
    return autoreleased(new EaseBackIn(action));
}

float EaseBackIn::ease(float t) const {
    constexpr float overshoot = 1.70158f;
    // At t = 0.5 this is 0.25 * (1.35079 - 1.70158), about -0.088; 0 and 1 map to themselves.
    return t * t * ((overshoot + 1) * t - overshoot);
}

FiniteTimeAction* EaseBackIn::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    return back ? static_cast<FiniteTimeAction*>(EaseBackOut::create(back)) : nullptr;
}

}  // namespace engine
