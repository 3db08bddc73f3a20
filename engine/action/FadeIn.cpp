/*
 * Reverses into a FadeOut, which ends at 0 whatever the opacity was before.
 */
#include "engine/action/FadeIn.h"

#include "engine/action/FadeOut.h"

namespace engine {

FadeIn* FadeIn::create(float duration) {
    return autoreleased(new FadeIn(duration));
}

FiniteTimeAction* FadeIn::reverse() const {
    return FadeOut::create(duration_);
}

}  // namespace engine
