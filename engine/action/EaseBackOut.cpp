/*
 * Eases an inner action along a cubic that passes 1 and then comes back to it. Its reverse puts
 * the opposite curve around the reversed inner action.
 */
#include "engine/action/EaseBackOut.h"

#include <cmath>

#include "engine/action/EaseBackIn.h"
#include "engine/core/Log.h"

namespace engine {

EaseBackOut* EaseBackOut::create(FiniteTimeAction* action) {
    if (!action) {
        log("ACTION: EaseBackOut with a null action");
        return nullptr;
    }
    return autoreleased(new EaseBackOut(action));
}

float EaseBackOut::ease(float t) const {
    constexpr float overshoot = 1.70158f;
    // Shifting t to -1..0 makes the cubic end at 1: t = 0.5 gives about 1.088, t = 1 exactly 1.
    t -= 1;
    return t * t * ((overshoot + 1) * t + overshoot) + 1;
}

FiniteTimeAction* EaseBackOut::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    return back ? static_cast<FiniteTimeAction*>(EaseBackIn::create(back)) : nullptr;
}

}  // namespace engine
