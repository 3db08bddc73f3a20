#pragma once

#include <cstdint>

#include "engine/action/FiniteTimeAction.h"
#include "engine/core/Color.h"

namespace engine {

// Adds (dr, dg, db) to the colour over the duration; channels are clamped to 0..255.
class TintBy : public FiniteTimeAction {
public:
    static TintBy* create(float duration, std::int16_t deltaRed, std::int16_t deltaGreen,
                          std::int16_t deltaBlue);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FiniteTimeAction* reverse() const override;

protected:
    TintBy(float duration, std::int16_t dr, std::int16_t dg, std::int16_t db)
        : FiniteTimeAction(duration), dr_(dr), dg_(dg), db_(db) {}
    std::int16_t dr_, dg_, db_;
    Color3B start_;
};

}  // namespace engine
