#pragma once

#include "engine/action/Action.h"

namespace engine {

// An action with a fixed duration (0 for instant actions). Time is accumulated as elapsed
// seconds, and the action finishes exactly when its duration has elapsed.
class FiniteTimeAction : public Action {
public:
    // Differences below this many seconds count as equal, so that sums of frame times land on
    // durations that are whole multiples of the frame.
    static constexpr double kTimeEpsilon = 1e-5;

    float getDuration() const { return duration_; }
    double getElapsed() const { return elapsed_; }

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;

    // A new action that undoes this one; null for actions that cannot be reversed.
    virtual FiniteTimeAction* reverse() const { return nullptr; }

protected:
    explicit FiniteTimeAction(float duration);

    float duration_ = 0.0f;
    double elapsed_ = 0.0;
    bool done_ = false;
};

}  // namespace engine
