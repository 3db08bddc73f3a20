#pragma once

#include <cmath>
#include <numbers>
#include <vector>

#include "data/GameConstants.h"
#include "data/LevelConfig.h"
#include "data/PlainMaths.h"
#include "engine/core/Vec2.h"
#include "play/AimRules.h"
#include "play/BoardRules.h"

// What an aim line found, in either board mode, and the steps both modes trace alike: steps of
// one radius, the side walls mirroring the direction, a stop once a bubble is struck or comes
// near, and a dot for each of the first 20 steps.
struct AimTrace {
    // Dots are drawn for the first 20 steps only; tracing goes on.
    static constexpr int kMaxDots = 20;
    // A trace never needs this many steps (every path climbs to the top or comes back down);
    // reaching it means the input was broken, and the trace ends with no landing cell.
    static constexpr int kStepLimit = 100000;
    // An empty cell is the landing cell once a bubble next to it is this close to the step's
    // end, in radii.
    static constexpr double kNearFactor = 1.3;

    Pos landingCell = NULL_POS;
    Pos traceCell = NULL_POS;
    int steps = 0;
    float lastAngle = 0.0f;
    std::vector<AimDot> dots;

    // Each step: the landing cell becomes the cell passed before, the trace cell the one now.
    void advance(Pos now) {
        landingCell = traceCell;
        traceCell = now;
    }
    // A step from p to e through free space: counted, and dotted while dots are left.
    void addFreeStep(engine::Vec2 p, engine::Vec2 e) {
        ++steps;
        if (steps <= kMaxDots)
            dots.push_back(AimDot{(p + e) / 2.0f, 90.0f - plain_maths::getAngleDu(p, e)});
    }

    // The step's end `e` beyond a side wall, moved back onto it along the way from `p`; the
    // direction `a` mirrors.
    static engine::Vec2 ontoWall(engine::Vec2 p, engine::Vec2 e, float& a, float left,
                                 float right) {
        const float wall = e.x < left ? left : right;
        const engine::Vec2 onWall(wall, p.y + (wall - p.x) * std::tan(a));
        a = static_cast<float>(std::numbers::pi - static_cast<double>(a));
        return onWall;
    }
    // Whether an occupied neighbour of `cell` is drawn within kNearFactor radii of `end`.
    template <typename Board, typename Geometry>
    static bool nearABubble(const Board& board, const LevelConfig& level, const Geometry& geometry,
                            Pos cell, engine::Vec2 end) {
        for (Pos n : board_rules::occupiedNeighbours(board, level, cell)) {
            const engine::Vec2 d = geometry.cellCentre(n) - end;
            if (std::hypot(static_cast<double>(d.x), static_cast<double>(d.y)) <
                kNearFactor * static_cast<double>(geometry.radius()))
                return true;
        }
        return false;
    }
};
