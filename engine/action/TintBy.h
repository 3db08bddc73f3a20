#pragma once

#include <cstdint>

#include "engine/action/FiniteTimeAction.h"
#include "engine/core/Color.h"

namespace engine {

// Adds (dr, dg, db) to the colour over the duration. Channels are 8 bits and wrap round, as they
// did on the platform the screens were made for: a tint-by on white does not stop at white but
// goes on from black, so a white picture tinted by (20, 30, 30) turns dark at once and brightens
// to (19, 29, 29), and a following tint-by of (255, 255, 255) sweeps it up through every shade
// back to white and over to dark again: a visible pulse. A tint-by followed by its reverse()
// always comes back exactly where it started.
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
