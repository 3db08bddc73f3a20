/*
 * Eases an inner action with a root curve; at rate 2, a quarter of the time gives half the
 * progress.
 */
#include "engine/action/EaseOut.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

EaseOut* EaseOut::create(FiniteTimeAction* action, float rate) {
    if (!action) {
        log("ACTION: EaseOut with a null action");
        return nullptr;
    }
    return autoreleased(new EaseOut(action, rate));
}

float EaseOut::ease(float t) const {
    return std::pow(t, 1.0f / rate_);
}

FiniteTimeAction* EaseOut::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    // The rate is inverted as well: 2 becomes 0.5.
    return back ? EaseOut::create(back, 1.0f / rate_) : nullptr;
}

}  // namespace engine
