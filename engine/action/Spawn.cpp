/*
 * Plays several actions side by side on one target. The factories drop nulls and measure the
 * longest duration before construction; update() then turns the shared progress into seconds and
 * hands each child its own fraction, ending the short ones early. finished_ runs parallel to
 * actions_ and is reset at each start, so that a child is stopped once per run, whether update()
 * or stop() gets to it first.
 */
#include "engine/action/Spawn.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createWithVector(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> kept;
    float duration = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action) {
            log("ACTION: Spawn with a null action; skipped");
            continue;
        }
        kept.push_back(action);
        duration = std::max(duration, action->getDuration());
    }
    return autoreleased(new Spawn(std::move(kept), duration));
}

Spawn::Spawn(std::vector<FiniteTimeAction*> actions, float duration)
    : FiniteTimeAction(duration), actions_(std::move(actions)) {
    for (FiniteTimeAction* action : actions_) action->retain();
    finished_.assign(actions_.size(), false);
}

Spawn::~Spawn() {
    for (FiniteTimeAction* action : actions_) action->release();
}

void Spawn::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (FiniteTimeAction* action : actions_) action->startWithTarget(target);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i]) {
            // Marked before the call, so a stop() that comes back here through the child skips it.
            finished_[i] = true;
            actions_[i]->stop();
        }
    }
    FiniteTimeAction::stop();
}

void Spawn::update(float t) {
    // With a duration of 4 s, t = 0.5 is 2 s: a 1 s child ends, a 4 s child gets 0.5.
    const double now = static_cast<double>(t) * duration_;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!target_)
            return;  // a child stopped us
        if (finished_[i])
            continue;
        FiniteTimeAction* child = actions_[i];
        const double length = child->getDuration();
        // A child of zero length ends here, which keeps it out of the division below.
        if (t >= 1.0f || now + kTimeEpsilon >= length) {
            child->update(1.0f);
            // The child's update may have stopped this Spawn, which already stopped the child.
            if (!finished_[i]) {
                finished_[i] = true;
                child->stop();
            }
        } else {
            child->update(static_cast<float>(now / length));
        }
    }
}

FiniteTimeAction* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* action : actions_) {
        FiniteTimeAction* back = action->reverse();
        if (!back) {
            log("ACTION: Spawn::reverse with an action that cannot be reversed");
            return nullptr;
        }
        reversed.push_back(back);
    }
    return createWithVector(reversed);
}

}  // namespace engine
