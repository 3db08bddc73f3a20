/*
 * Reverses into a FadeIn, which ends at 255 whatever the opacity was before.
 */
#include "engine/action/FadeOut.h"

#include "engine/action/FadeIn.h"

namespace engine {

FadeOut* FadeOut::create(float duration) {
    return autoreleased(new FadeOut(duration));
}

FiniteTimeAction* FadeOut::reverse() const {
    return FadeIn::create(duration_);
}

}  // namespace engine
