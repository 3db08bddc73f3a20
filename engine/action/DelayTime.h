/*
 * Fills time between other actions: update changes nothing, and the reverse is simply a new wait
 * of the same length.
 */
#pragma once

#include "engine/action/FiniteTimeAction.h"

namespace engine {

class DelayTime : public FiniteTimeAction {
public:
    static DelayTime* create(float duration);
    void update(float) override {}
    FiniteTimeAction* reverse() const override { return create(duration_); }

protected:
    explicit DelayTime(float duration) : FiniteTimeAction(duration) {}
};

}  // namespace engine
