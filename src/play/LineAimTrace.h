#pragma once

#include <cmath>

#include "play/AimTrace.h"
#include "play/LineGeometry.h"

// The aim line of a line-mode board: steps of one radius from the bubble in the cannon along
// the aim, mirrored at the side walls, until the path reaches a bubble, comes near one, or
// leaves the field; the cell it would settle in is the landing cell. A step whose midpoint falls
// exactly on the edge between cells takes the nearest cell, so a path along such an edge (the
// straight-up aim from the middle of the board runs on one) still finds its landing cell.
struct LineAimTrace : AimTrace {
    int bounces = 0;

    // `bottom` is the lowest height the path may reach (the cannon's); `angle` in radians,
    // counter-clockwise from +x.
    template <typename Board>
    static LineAimTrace trace(const Board& board, const LevelConfig& level,
                              const LineGeometry& geometry, float bottom, engine::Vec2 start,
                              float angle);
};

template <typename Board>
LineAimTrace LineAimTrace::trace(const Board& board, const LevelConfig& level,
                                 const LineGeometry& geometry, float bottom, engine::Vec2 start,
                                 float angle) {
    LineAimTrace result;
    const float r = geometry.radius();
    const float left = geometry.leftBorder();
    const float right = geometry.rightBorder();
    const float top = geometry.topBorder();
    engine::Vec2 p = start;
    float a = angle;
    // lastAngle is the direction of the last step, after any bounce.
    auto advance = [&result, &a](Pos now) {
        result.lastAngle = a;
        result.advance(now);
    };
    for (int guard = 0; guard < kStepLimit; ++guard) {
        engine::Vec2 e = p + engine::Vec2(std::cos(a), std::sin(a)) * r;
        const engine::Vec2 middle = (p + e) / 2.0f;
        if (e.x < left || e.x > right) {
            e = ontoWall(p, e, a, left, right);
            ++result.bounces;
        } else if (e.y > top) {
            const Pos cell = geometry.cellAtOrNearest(middle);
            result.lastAngle = a;
            if (board_rules::isOccupied(board, cell)) {
                result.landingCell = result.traceCell;
            } else {
                result.traceCell = cell;
                result.landingCell = cell;
            }
            return result;
        } else if (e.y < bottom) {
            advance(geometry.cellAtOrNearest(middle));
            return result;
        }
        const Pos cell = geometry.cellAtOrNearest((p + e) / 2.0f);
        advance(cell);
        if (board_rules::isOccupied(board, cell))
            return result;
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
