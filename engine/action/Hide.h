/*
 * Declares an instant action that hides its target and can be reversed into showing it.
 */
#pragma once

#include "engine/action/ActionInstant.h"

namespace engine {

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
    FiniteTimeAction* reverse() const override;

protected:
    Hide() = default;
};

}  // namespace engine
