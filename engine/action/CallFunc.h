#pragma once

#include <functional>

#include "engine/action/ActionInstant.h"

namespace engine {

// Calls the function once, in the step it is reached.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    void update(float t) override;

protected:
    explicit CallFunc(std::function<void()> function) : function_(std::move(function)) {}
    std::function<void()> function_;
};

}  // namespace engine
