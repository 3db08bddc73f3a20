/*
 * Eases an inner action with two mirrored power curves that meet at progress 0.5. The shape is
 * symmetric, so the reverse keeps the same rate.
 */
#include "engine/action/EaseInOut.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

EaseInOut* EaseInOut::create(FiniteTimeAction* action, float rate) {
    if (!action) {
        log("ACTION: EaseInOut with a null action");
        return nullptr;
    }
    return autoreleased(new EaseInOut(action, rate));
}

float EaseInOut::ease(float t) const {
    t *= 2;
    if (t < 1)
        return 0.5f * std::pow(t, rate_);
    // At rate 2, t = 0.25 gives 0.125 from the first half and t = 0.75 gives 0.875 here.
    return 1.0f - 0.5f * std::pow(2.0f - t, rate_);
}

FiniteTimeAction* EaseInOut::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    return back ? EaseInOut::create(back, rate_) : nullptr;
}

}  // namespace engine
