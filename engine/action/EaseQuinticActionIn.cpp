/*
 * Eases an inner action with a fixed fifth-power curve, so half the time gives only 1/32 of the
 * progress.
 */
#include "engine/action/EaseQuinticActionIn.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

EaseQuinticActionIn* EaseQuinticActionIn::create(FiniteTimeAction* action) {
    if (!action) {
        log("ACTION: EaseQuinticActionIn with a null action");
        return nullptr;
    }
    return autoreleased(new EaseQuinticActionIn(action));
}

float EaseQuinticActionIn::ease(float t) const {
    return t * t * t * t * t;
}

FiniteTimeAction* EaseQuinticActionIn::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    // An inner action that cannot be reversed makes the whole ease irreversible.
    return back ? EaseQuinticActionIn::create(back) : nullptr;
}

}  // namespace engine
