/*
 * Snaps nearly punctual frames to the exact interval and steps others by real time.
 */
#include "engine/backend/FrameClock.h"

#include <algorithm>
#include <cmath>

namespace engine {

float FrameClock::step(double now, double interval) {
    const double passed = now - time_;
    if (std::abs(passed - interval) <= interval / 2) {
        time_ += interval;
        return static_cast<float>(interval);
    }
    const double step = std::clamp(passed, 0.0, kMaxStep);
    // If `now` lies behind, the step is 0 and time_ stays.
    time_ = passed > kMaxStep ? now : time_ + step;
    return static_cast<float>(step);
}

}  // namespace engine
