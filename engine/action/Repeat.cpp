/*
 * Plays one inner action a fixed number of times inside a single duration of times * length. Each
 * update turns overall progress back into seconds, finishes every round that has passed, and gives
 * the remainder to the current round. The inner action is retained for the lifetime of this one.
 */
#include "engine/action/Repeat.h"

#include "engine/core/Log.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        log("ACTION: Repeat with a null action");
        return nullptr;
    }
    return autoreleased(new Repeat(action, times));
}

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : FiniteTimeAction(action->getDuration() * static_cast<float>(times)),
      inner_(action),
      times_(times) {
    inner_->retain();
}

Repeat::~Repeat() {
    inner_->release();
}

void Repeat::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    completed_ = 0;
    innerRunning_ = false;
}

void Repeat::stop() {
    if (innerRunning_) {
        // Cleared before the inner stop, so a nested call to stop does not stop the inner action
        // twice.
        innerRunning_ = false;
        inner_->stop();
    }
    FiniteTimeAction::stop();
}

void Repeat::update(float t) {
    const double length = inner_->getDuration();
    const double now = static_cast<double>(t) * duration_;
    Node* target = target_;
    while (completed_ < times_) {
        if (!target_)
            return;  // the inner action stopped us
        if (!innerRunning_) {
            inner_->startWithTarget(target);
            innerRunning_ = true;
        }
        const double cycleStart = static_cast<double>(completed_) * length;
        // With a length of 2 and 3 times, t = 0.75 is 4.5 seconds: two rounds finish and the third
        // gets (4.5 - 4) / 2 = 0.25. Testing t as well ends every round despite rounding.
        if (t >= 1.0f || now + kTimeEpsilon >= cycleStart + length) {
            inner_->update(1.0f);
            if (!target_)
                return;
            innerRunning_ = false;
            inner_->stop();
            ++completed_;
        } else {
            inner_->update(static_cast<float>((now - cycleStart) / length));
            return;
        }
    }
}

FiniteTimeAction* Repeat::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    return back ? create(back, times_) : nullptr;
}

}  // namespace engine
