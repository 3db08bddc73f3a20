/*
 * Builds a timed action whose only effect is to let time pass.
 */
#include "engine/action/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    return autoreleased(new DelayTime(duration));
}

}  // namespace engine
