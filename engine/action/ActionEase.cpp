/*
 * Passes start, stop and reshaped progress on to one retained inner action, which gives the
 * wrapper its duration and works on the same target.
 */
#include "engine/action/ActionEase.h"

namespace engine {

ActionEase::ActionEase(FiniteTimeAction* action)
    : FiniteTimeAction(action ? action->getDuration() : 0.0f), inner_(action) {
    inner_->retain();
}

ActionEase::~ActionEase() {
    inner_->release();
}

void ActionEase::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    FiniteTimeAction::stop();
}

void ActionEase::update(float t) {
    // The end skips ease(), so rounding in a curve cannot leave the inner action short of 1.
    inner_->update(t >= 1.0f ? 1.0f : ease(t));
}

}  // namespace engine
