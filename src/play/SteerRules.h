#pragma once

#include "engine/core/Vec2.h"

// The wheel's plain rules: how far and which way a landed shot turns it, how long the turn
// takes, and what lies outside the field.
namespace steer_rules {

// Each 116 units between the hub and the landing cell multiply the turn, up to six times.
inline constexpr float kRingSpan = 116.0f;
inline constexpr int kMostRings = 6;
// The turn grows in steps of 5 degrees with the angle between the shot and the hub's
// direction; beyond 85 it is a flat 90, whatever the distance.
inline constexpr int kTurnStep = 5;
inline constexpr float kFlatTurn = 90.0f;
// A turn runs at 60 degrees a second and never longer than a second.
inline constexpr float kTurnSpeed = 60.0f;
inline constexpr float kLongestTurn = 1.0f;

// The turn, in whole degrees (positive clockwise on screen), that a shot whose last traced
// direction was `shotAngle` (radians) gives the wheel when it lands in the cell drawn at
// `landing`. A shot straight at the hub leaves it still; a glancing one far out turns it most.
// The direction is taken as the trace leaves it: one that bounced off the top and then a wall
// lies below 0, and its whole degrees keep their sign (-30 degrees is not 330 here, and turns
// the wheel otherwise). A shot with no direction, or landing on the hub's own point, turns
// nothing.
float turnFor(engine::Vec2 landing, engine::Vec2 hub, float shotAngle);

// Seconds a turn of `degrees` takes.
float turnDuration(float degrees);

// Strictly beyond one of the four borders.
bool isOutsideField(engine::Vec2 point, float left, float right, float top, float bottom);

}  // namespace steer_rules
