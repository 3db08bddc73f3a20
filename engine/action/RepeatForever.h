#pragma once

#include <limits>

#include "engine/action/Action.h"

namespace engine {

class FiniteTimeAction;

// Restarts an action every time it ends, carrying left-over time into the next round.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float) override {}
    bool isDone() const override { return false; }
    // Seconds since it started; it never ends.
    float getDuration() const { return std::numeric_limits<float>::infinity(); }
    double getElapsed() const { return elapsed_; }
    FiniteTimeAction* getInnerAction() const { return inner_; }

protected:
    explicit RepeatForever(FiniteTimeAction* action);
    ~RepeatForever() override;

private:
    FiniteTimeAction* inner_;  // retained
    double elapsed_ = 0;
};

}  // namespace engine
