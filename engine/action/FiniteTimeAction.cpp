/*
 * Turns frame times into progress from 0 to 1 and hands it to update, ending with exactly 1.
 */
#include "engine/action/FiniteTimeAction.h"

namespace engine {

FiniteTimeAction::FiniteTimeAction(float duration) : duration_(duration > 0 ? duration : 0.0f) {}

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    done_ = false;
}

void FiniteTimeAction::step(float dt) {
    if (done_)
        return;
    elapsed_ += dt;
    if (elapsed_ + kTimeEpsilon >= duration_) {
        // Set before update, so that a restart made from inside update is not overwritten.
        done_ = true;
        // A zero duration always ends here, so the division below never sees 0.
        update(1.0f);
    } else {
        update(static_cast<float>(elapsed_ / duration_));
    }
}

bool FiniteTimeAction::isDone() const {
    return done_;
}

}  // namespace engine
