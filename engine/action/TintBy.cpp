/*
 * Shifts a node's colour by signed amounts. Each update starts from the colour read in
 * startWithTarget(), not from the previous frame, so rounding errors do not add up.
 */
#include "engine/action/TintBy.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {
std::uint8_t shift(std::uint8_t from, std::int16_t delta, float t) {
    const long value = std::lround(static_cast<float>(from) + static_cast<float>(delta) * t);
    // The % operator keeps the sign, hence the added 256: 10 shifted by -30 at t = 1 is -20, which
    // becomes 236.
    return static_cast<std::uint8_t>(((value % 256) + 256) % 256);
}
}  // namespace

TintBy* TintBy::create(float duration, std::int16_t deltaRed, std::int16_t deltaGreen,
                       std::int16_t deltaBlue) {
    return autoreleased(new TintBy(duration, deltaRed, deltaGreen, deltaBlue));
}

void TintBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->getColor();
}

void TintBy::update(float t) {
    if (!target_)
        return;
    target_->setColor(
        Color3B{shift(start_.r, dr_, t), shift(start_.g, dg_, t), shift(start_.b, db_, t)});
}

FiniteTimeAction* TintBy::reverse() const {
    return create(duration_, static_cast<std::int16_t>(-dr_), static_cast<std::int16_t>(-dg_),
                  static_cast<std::int16_t>(-db_));
}

}  // namespace engine
