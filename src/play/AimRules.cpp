#include "play/AimRules.h"

#include "data/PlainMaths.h"

namespace aim_rules {

bool isOutOfAngle(float angle) {
    const double a = angle;
    return a < kLowestAngle || a > kHighestAngle;
}

float cannonRotation(engine::Vec2 cannon, engine::Vec2 point) {
    if (point.x == cannon.x && point.y > cannon.y)
        return 0.0f;
    return 90.0f - plain_maths::getAngleDu(cannon, point);
}

float dotScale(int index, int pulse) {
    // The pulse counter is signed and never reset, so it may wrap to negative values.
    const int phase = ((pulse % 5) + 5) % 5;
    return index % 5 == phase ? 0.3f : 0.2f;
}

}  // namespace aim_rules
