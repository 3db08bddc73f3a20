#pragma once

#include "engine/action/FiniteTimeAction.h"

namespace engine {

// Takes no time: it acts once, in the step it is reached.
class ActionInstant : public FiniteTimeAction {
protected:
    ActionInstant() : FiniteTimeAction(0.0f) {}
};

}  // namespace engine
