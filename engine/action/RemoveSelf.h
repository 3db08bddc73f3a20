#pragma once

#include "engine/action/ActionInstant.h"

namespace engine {

// Removes the target from its parent with cleanup (its other actions stop too).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    void update(float t) override;

protected:
    RemoveSelf() = default;
};

}  // namespace engine
