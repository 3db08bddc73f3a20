/*
 * Declares an action that takes a node from the colour it has when the action starts to a given
 * one.
 */
#pragma once

#include <cstdint>

#include "engine/action/FiniteTimeAction.h"
#include "engine/core/Color.h"

namespace engine {

class TintTo : public FiniteTimeAction {
public:
    static TintTo* create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    static TintTo* create(float duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintTo(float duration, Color3B color) : FiniteTimeAction(duration), end_(color) {}
    Color3B end_;
    // Set by startWithTarget(), which must run before update().
    Color3B start_;
};

}  // namespace engine
