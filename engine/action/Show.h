/*
 * Declares an instant action that shows its target and can be reversed into hiding it.
 */
#pragma once

#include "engine/action/ActionInstant.h"

namespace engine {

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
    FiniteTimeAction* reverse() const override;

protected:
    Show() = default;
};

}  // namespace engine
