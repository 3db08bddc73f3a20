#pragma once

#include "engine/action/FiniteTimeAction.h"

namespace engine {

// Turns the short way round to `angle` degrees (clockwise positive).
class RotateTo : public FiniteTimeAction {
public:
    static RotateTo* create(float duration, float angle);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo(float duration, float angle) : FiniteTimeAction(duration), end_(angle) {}
    float end_;
    float start_ = 0.0f;
    float delta_ = 0.0f;
};

}  // namespace engine
