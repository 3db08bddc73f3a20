#pragma once

#include "engine/action/FiniteTimeAction.h"

namespace engine {

// Runs an action `times` times back to back (carrying left-over time into the next round).
class Repeat : public FiniteTimeAction {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* reverse() const override;

protected:
    Repeat(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;

private:
    FiniteTimeAction* inner_;  // retained
    unsigned times_;
    unsigned completed_ = 0;
    bool innerRunning_ = false;
};

}  // namespace engine
