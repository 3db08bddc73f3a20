#pragma once

#include <cstdint>

// The score's plain rules: adding points, the bar's percentage, the stars, the praise for a big
// shot and the reach of a bonus shot of the win finale.
namespace score_rules {

enum class Praise { None, Good, Great, Awesome, Amazing };

// The score is an unsigned 32-bit count; it stops at its largest value instead of wrapping,
// and points below 0 take it down to 0 at most.
std::uint32_t addPoints(std::uint32_t score, long long points);
// The same for the int counts beside it (points of the current shot).
int addPoints(int total, long long points);

// The score bar's percentage of the three-star score, at most 100. A level without a positive
// three-star score is full at once (any score reaches a reference of 0).
float barPercent(std::uint32_t score, unsigned int maxScore);

// Stars never go back; one call may raise several.
int starsFor(float percent, int stars);

// The praise a call of addScore shows, tested from the highest down.
Praise praiseFor(int praiseCount, int shotScore);

// How far a bonus shot flies before it bursts: a random part of the way to the side wall along
// `angle` (radians), or of half the board's height when that is nearer. 0 when the way is
// shorter than one unit, so the random draw never divides by 0.
int bonusShotDistance(float boardWidth, float boardHeight, float angle, long random);

}  // namespace score_rules
