/*
 * Restarts an inner action each time it is done, stepping it directly so that it keeps its own
 * elapsed time. The inner action is retained here and released in the destructor.
 */
#include "engine/action/RepeatForever.h"

#include "engine/action/FiniteTimeAction.h"
#include "engine/core/Log.h"

namespace engine {

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) {
        log("ACTION: RepeatForever with a null action");
        return nullptr;
    }
    return autoreleased(new RepeatForever(action));
}

RepeatForever::RepeatForever(FiniteTimeAction* action) : inner_(action) {
    inner_->retain();
}

RepeatForever::~RepeatForever() {
    inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    Node* target = target_;
    if (!target)
        return;
    elapsed_ += dt;
    inner_->step(dt);
    // A long frame may finish several rounds; an instant inner action runs once a frame.
    while (target_ && inner_->isDone()) {
        // Read before the restart, which resets the elapsed time. With an inner length of 1, a
        // frame of 2.5 leaves 1.5, then 0.5, so the third round ends the frame half done.
        double overflow = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target);
        // Without this exit a zero-length inner action would be done again after every step and
        // the loop would not end.
        if (inner_->getDuration() <= FiniteTimeAction::kTimeEpsilon ||
            overflow <= FiniteTimeAction::kTimeEpsilon) {
            break;
        }
        inner_->step(static_cast<float>(overflow));
    }
}

}  // namespace engine
