/*
 * Declares an opacity fade to a fixed end value. It inherits the null reverse, because the opacity
 * to return to is unknown beforehand.
 */
#pragma once

#include <cstdint>

#include "engine/action/FiniteTimeAction.h"

namespace engine {

class FadeTo : public FiniteTimeAction {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(float duration, std::uint8_t opacity) : FiniteTimeAction(duration), end_(opacity) {}
    std::uint8_t end_;
    std::uint8_t start_ = 255;
};

}  // namespace engine
