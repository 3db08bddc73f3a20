#pragma once

#include <cmath>
#include <numbers>

#include "play/AimTrace.h"
#include "play/SteerGeometry.h"

// The aim line of a wheel: steps of one radius from the bubble in the cannon along the aim,
// mirrored at the side walls and at the top, through the cells as the turned wheel draws them,
// until the path reaches a bubble, comes near one, or comes back down past the cannon. The
// cell it would settle in is the landing cell.
//
// A step whose midpoint lies in no cell's square (the squares of a turned grid leave gaps, and
// those of an unturned one touch only along edges) takes the cell whose hexagon holds it, so
// the path never slips between two touching bubbles. When the cell before the struck bubble is
// no cell a shot can take (off the matrix), the landing cell is the free neighbour of the
// struck bubble nearest to where the path was; a path that finds neither ends without one.
struct SteerAimTrace : AimTrace {
    // Sets lastAngle to the direction each step starts with, so that after the trace it holds
    // the last step's. `bottom` is the lowest height the path may reach (the cannon's); `angle` in
    // radians, counter-clockwise from +x.
    template <typename Board>
    static SteerAimTrace trace(const Board& board, const LevelConfig& level,
                               const SteerGeometry& geometry, float bottom, engine::Vec2 start,
                               float angle);

private:
    template <typename Board>
    void settleOnFreeCell(const Board& board, const LevelConfig& level,
                          const SteerGeometry& geometry, engine::Vec2 lastFree);
};

template <typename Board>
SteerAimTrace SteerAimTrace::trace(const Board& board, const LevelConfig& level,
                                   const SteerGeometry& geometry, float bottom, engine::Vec2 start,
                                   float angle) {
    SteerAimTrace result;
    const float r = geometry.radius();
    const float left = geometry.leftBorder();
    const float right = geometry.rightBorder();
    const float top = geometry.topBorder();
    engine::Vec2 p = start;
    float a = angle;
    for (int guard = 0; guard < kStepLimit; ++guard) {
        result.lastAngle = a;
        engine::Vec2 e = p + engine::Vec2(std::cos(a), std::sin(a)) * r;
        if (e.x < left || e.x > right) {
            e = ontoWall(p, e, a, left, right);
        } else if (e.y > top) {
            // A path that reaches the top goes up, so its tangent is never 0 here.
            const double slope = std::tan(static_cast<double>(a));
            const double x = slope != 0.0 ? p.x + (top - p.y) / slope : p.x;
            e = engine::Vec2(static_cast<float>(x), top);
            a = static_cast<float>(2 * std::numbers::pi - static_cast<double>(a));
        } else if (e.y < bottom) {
            result.advance(geometry.cellAtOrNearest((p + e) / 2.0f));
            result.settleOnFreeCell(board, level, geometry, p);
            return result;
        }
        const Pos cell = geometry.cellAtOrNearest((p + e) / 2.0f);
        result.advance(cell);
        if (board_rules::isOccupied(board, cell)) {
            result.settleOnFreeCell(board, level, geometry, p);
            return result;
        }
        if (nearABubble(board, level, geometry, cell, e)) {
            result.landingCell = cell;
            return result;
        }
        result.addFreeStep(p, e);
        p = e;
    }
    result.landingCell = NULL_POS;
    return result;
}

template <typename Board>
void SteerAimTrace::settleOnFreeCell(const Board& board, const LevelConfig& level,
                                     const SteerGeometry& geometry, engine::Vec2 lastFree) {
    auto free = [&board](Pos cell) {
        return BoardMatrix<int>::contains(cell) && !board_rules::isOccupied(board, cell);
    };
    if (free(landingCell))
        return;
    if (!board_rules::isOccupied(board, traceCell)) {
        landingCell = free(traceCell) ? traceCell : NULL_POS;
        return;
    }
    landingCell = NULL_POS;
    float best = 0.0f;
    for (Pos n :
         board_rules::neighbourCells(traceCell, board_rules::isFullRow(level, traceCell.x))) {
        if (!free(n))
            continue;
        const float d = geometry.cellCentre(n).distance(lastFree);
        if (isNullPos(landingCell) || d < best) {
            landingCell = n;
            best = d;
        }
    }
}
