#include "play/SteerRules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "data/PlainMaths.h"

namespace steer_rules {

float turnFor(engine::Vec2 landing, engine::Vec2 hub, float shotAngle) {
    const float distance = landing.distance(hub);
    if (!std::isfinite(distance) || !(distance > 0.0f) || !std::isfinite(shotAngle))
        return 0.0f;
    const int rings = std::min(static_cast<int>(distance / kRingSpan) + 1, kMostRings);

    constexpr double kTurn = 2 * std::numbers::pi;
    const double s = shotAngle;
    const float hubAngle = plain_maths::getAngle(hub, landing);
    const double a = hubAngle;
    // Truncated towards zero, so a direction below 0 keeps its sign through the remainder.
    const auto wholeDegrees = [](double radians) {
        return std::fmod(std::trunc(radians * 180.0 / std::numbers::pi), 180.0);
    };
    const int e = static_cast<int>(std::fmod(std::fabs(wholeDegrees(s) - wholeDegrees(a)), 90.0));

    float magnitude = kFlatTurn;
    for (int v = 0; v < 90; v += kTurnStep) {
        if (e <= v) {
            magnitude = static_cast<float>(v * rings);
            break;
        }
    }
    // Counter-clockwise when the shot heads into the half turn counter-clockwise of the hub's
    // direction.
    // The hub's direction is a float: straight left of the hub it is pi as a float, and then
    // the turn is always clockwise.
    constexpr float kHalfTurn = std::numbers::pi_v<float>;
    bool counterClockwise = false;
    if (hubAngle < kHalfTurn)
        counterClockwise = a < s && s < a + std::numbers::pi;
    else if (hubAngle > kHalfTurn)
        counterClockwise = (a < s && s < kTurn) || (0 < s && s < a - std::numbers::pi);
    return counterClockwise ? -magnitude : magnitude;
}

float turnDuration(float degrees) {
    return std::min(std::fabs(degrees) / kTurnSpeed, kLongestTurn);
}

bool isOutsideField(engine::Vec2 point, float left, float right, float top, float bottom) {
    return point.x < left || point.x > right || point.y > top || point.y < bottom;
}

}  // namespace steer_rules
