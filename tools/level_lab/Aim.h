#pragma once

#include "engine/core/Vec2.h"

// One direction the bot may shoot in, worked out once per attempt through the play layer's own
// conversions: where the finger touches the screen, the angle the layer takes from it, and
// where the bubble sits in the turned cannon when the aim line is traced.
struct Aim {
    double degrees = 0.0;
    engine::Vec2 touch;  // world point of the touch
    float angle = 0.0f;  // radians, as the layer computes it from the touch
    engine::Vec2 start;  // the shot bubble's position in the board panel
};
