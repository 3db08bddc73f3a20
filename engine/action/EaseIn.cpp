/*
 * Eases an inner action with a power curve; at rate 2, half the time gives a quarter of the
 * progress.
 */
#include "engine/action/EaseIn.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

EaseIn* EaseIn::create(FiniteTimeAction* action, float rate) {
    if (!action) {
        log("ACTION: EaseIn with a null action");
        return nullptr;
    }
    return autoreleased(new EaseIn(action, rate));
}

float EaseIn::ease(float t) const {
    return std::pow(t, rate_);
}

FiniteTimeAction* EaseIn::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    // The rate is inverted as well: 2 becomes 0.5.
    return back ? EaseIn::create(back, 1.0f / rate_) : nullptr;
}

}  // namespace engine
