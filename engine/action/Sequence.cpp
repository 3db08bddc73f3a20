/*
 * Plays child actions in order within one duration that is the sum of theirs. The constructor
 * retains the children and records when each begins; update then converts progress to seconds and
 * walks the list, starting, finishing or advancing children as their spans are reached. Each child
 * goes from Waiting to Running to Finished, and a restart resets them all. A child may stop the
 * whole sequence from inside its own update, so the target and states are checked again after such
 * calls.
 */
#include "engine/action/Sequence.h"

#include "engine/core/Log.h"

namespace engine {

namespace {

std::vector<FiniteTimeAction*> withoutNulls(const std::vector<FiniteTimeAction*>& actions,
                                            const char* who) {
    std::vector<FiniteTimeAction*> kept;
    kept.reserve(actions.size());
    for (FiniteTimeAction* action : actions) {
        if (action) {
            kept.push_back(action);
        } else {
            log("ACTION: %s with a null action; skipped", who);
        }
    }
    return kept;
}

}  // namespace

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createWithVector(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> kept = withoutNulls(actions, "Sequence");
    float duration = 0;
    // Summed before kept is moved into the constructor. An empty list gives 0, so the sequence is
    // done on its first step.
    for (FiniteTimeAction* action : kept) duration += action->getDuration();
    return autoreleased(new Sequence(std::move(kept), duration));
}

Sequence::Sequence(std::vector<FiniteTimeAction*> actions, float duration)
    : FiniteTimeAction(duration), actions_(std::move(actions)) {
    float start = 0;
    for (FiniteTimeAction* action : actions_) {
        action->retain();
        // Lengths 1, 0 and 2 give starts 0, 1 and 1.
        starts_.push_back(start);
        start += action->getDuration();
    }
    states_.assign(actions_.size(), ChildState::Waiting);
}

Sequence::~Sequence() {
    for (FiniteTimeAction* action : actions_) action->release();
}

void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    states_.assign(actions_.size(), ChildState::Waiting);
}

void Sequence::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (states_[i] == ChildState::Running) {
            // Marked before the call, so a nested stop does not reach this child again.
            states_[i] = ChildState::Finished;
            actions_[i]->stop();
        }
    }
    FiniteTimeAction::stop();
}

void Sequence::update(float t) {
    // The time reached inside the sequence; every child whose span has passed is finished
    // (at its end state), so left-over time flows into the children after it.
    const double now = static_cast<double>(t) * duration_;
    Node* target = target_;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!target_)
            return;  // a child stopped us (RemoveSelf, stopAllActions)
        if (states_[i] == ChildState::Finished)
            continue;
        FiniteTimeAction* child = actions_[i];
        const double start = starts_[i];
        const double length = child->getDuration();
        // Testing t as well means that rounding in the summed starts cannot leave a child unplayed
        // at the end.
        const bool reached = t >= 1.0f || now + kTimeEpsilon >= start;
        if (!reached)
            return;
        if (states_[i] == ChildState::Waiting) {
            child->startWithTarget(target);
            states_[i] = ChildState::Running;
        }
        const bool ends = t >= 1.0f || now + kTimeEpsilon >= start + length;
        if (ends) {
            child->update(1.0f);
            // If the child's update stopped the sequence, stop has already marked and stopped this
            // child, so it must not be stopped again.
            if (states_[i] == ChildState::Running) {
                states_[i] = ChildState::Finished;
                child->stop();
            }
        } else {
            // With lengths 1, 0 and 2, t = 0.5 is 1.5 seconds: the first two children finish and
            // the third gets (1.5 - 1) / 2 = 0.25.
            child->update(static_cast<float>((now - start) / length));
            return;
        }
    }
}

FiniteTimeAction* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* back = (*it)->reverse();
        if (!back) {
            log("ACTION: Sequence::reverse with an action that cannot be reversed");
            // One irreversible child fails the whole reverse, rather than giving a sequence that
            // undoes only part.
            return nullptr;
        }
        reversed.push_back(back);
    }
    return createWithVector(reversed);
}

}  // namespace engine
