#pragma once

#include "engine/action/FiniteTimeAction.h"

namespace engine {

// Runs an inner action with its progress reshaped by ease(t), where ease(0) = 0, ease(1) = 1.
class ActionEase : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* getInnerAction() const { return inner_; }

    virtual float ease(float t) const = 0;

protected:
    explicit ActionEase(FiniteTimeAction* action);
    ~ActionEase() override;

    FiniteTimeAction* inner_;  // retained
};

}  // namespace engine
