#pragma once

#include "engine/core/Vec2.h"

// One dot of an aim line, drawn at the midpoint of a traced step.
struct AimDot {
    engine::Vec2 position;  // midpoint of the step
    float rotation = 0.0f;  // degrees, the platform's clockwise rotation
};

// The aim's plain rules: the allowed directions, the cannon's turn and the dot pulse.
namespace aim_rules {

// 15 and 165 degrees in radians; both limits belong to the range, compared in double.
inline constexpr double kLowestAngle = 0.2617993877991494;
inline constexpr double kHighestAngle = 2.8797932657906435;

bool isOutOfAngle(float angle);

// The cannon's rotation (degrees clockwise, 0 straight up) when aiming from `cannon` at `point`:
// 90 minus the aim in degrees. Straight above the cannon is 0, not the 90 the degree helper's
// "same column" answer would give.
float cannonRotation(engine::Vec2 cannon, engine::Vec2 point);

// Every fifth dot is big, and the big ones step one place along the line with each pulse.
float dotScale(int index, int pulse);

}  // namespace aim_rules
