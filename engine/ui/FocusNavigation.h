#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/Rect.h"

namespace engine::ui {

// Where the keyboard's or a pad's focus goes among the buttons of a screen, given their boxes
// in one space (y up).
enum class FocusMove { Left, Right, Up, Down };

// The box nearest `from` in the direction of `move`, among those whose centre lies at least a
// point beyond `from`'s that way and no more than twice as far across the move as along it:
// the nearest of those in line with `from` (spanning the same rows for a move left or right,
// the same columns up or down; of two as near, the one nearer straight ahead), else the one with the least distance along the move plus
// twice the distance across it. Nothing when no box lies that way.
std::optional<std::size_t> nearestInDirection(const std::vector<Rect>& boxes, std::size_t from,
                                              FocusMove move);

// The Tab order: rows from the top down, left to right in a row. Boxes whose centres are
// closer in height than half the lower of the two boxes share a row.
std::vector<std::size_t> readingOrder(const std::vector<Rect>& boxes);

}  // namespace engine::ui
