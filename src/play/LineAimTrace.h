#pragma once

#include <cmath>
#include <numbers>
#include <vector>

#include "app/GameConstants.h"
#include "engine/core/Vec2.h"
#include "play/BoardRules.h"
#include "play/LineGeometry.h"
#include "screens/Tools.h"

// The aim line of a line-mode board: steps of one radius from the bubble in the cannon along
// the aim, mirrored at the side walls, until the path reaches a bubble, comes near one, or
// leaves the field; the cell it would settle in is the landing cell. A step whose midpoint falls
// exactly on the edge between cells takes the nearest cell, so a path along such an edge (the
// straight-up aim from the middle of the board runs on one) still finds its landing cell.
struct AimDot {
    engine::Vec2 position;  // midpoint of the step
    float rotation = 0.0f;  // degrees, the platform's clockwise rotation
};

struct LineAimTrace {
    // Dots are drawn for the first 20 steps only; tracing goes on.
    static constexpr int kMaxDots = 20;
    // A trace never needs this many steps (the aim climbs at least a quarter radius a step);
    // reaching it means the input was broken, and the trace ends with no landing cell.
    static constexpr int kStepLimit = 100000;
    // An empty cell is the landing cell once a bubble next to it is this close to the step's end,
    // in radii.
    static constexpr double kNearFactor = 1.3;

    Pos landingCell = NULL_POS;
    Pos traceCell = NULL_POS;
    int steps = 0;
    int bounces = 0;
    // The direction of the last step, after any bounce.
    float lastAngle = 0.0f;
    std::vector<AimDot> dots;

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
    // Each step: the landing cell becomes the cell passed before, the trace cell the one now.
    auto advance = [&result, &a](Pos now) {
        result.lastAngle = a;
        result.landingCell = result.traceCell;
        result.traceCell = now;
    };
    for (int guard = 0; guard < kStepLimit; ++guard) {
        engine::Vec2 e = p + engine::Vec2(std::cos(a), std::sin(a)) * r;
        const engine::Vec2 middle = (p + e) / 2.0f;
        if (e.x < left || e.x > right) {
            const float wall = e.x < left ? left : right;
            e = engine::Vec2(wall, p.y + (wall - p.x) * std::tan(a));
            a = static_cast<float>(std::numbers::pi - static_cast<double>(a));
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
        const engine::Vec2 mid = (p + e) / 2.0f;
        const Pos cell = geometry.cellAtOrNearest(mid);
        advance(cell);
        if (board_rules::isOccupied(board, cell))
            return result;
        for (Pos n : board_rules::occupiedNeighbours(board, level, cell)) {
            const engine::Vec2 d = geometry.cellCentre(n) - e;
            if (std::hypot(static_cast<double>(d.x), static_cast<double>(d.y)) <
                kNearFactor * static_cast<double>(r)) {
                result.landingCell = cell;
                return result;
            }
        }
        ++result.steps;
        if (result.steps <= kMaxDots)
            result.dots.push_back(AimDot{mid, 90.0f - Tools::getAngleDu(p, e)});
        p = e;
    }
    result.landingCell = NULL_POS;
    return result;
}
