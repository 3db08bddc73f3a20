/*
 * Converts between grid cells and panel points, working in bubble radii first and scaling by the
 * radius last.
 */
#include "editor/MissionGeometry.h"

#include <cmath>

#include "editor/MissionGrid.h"

double MissionGeometry::unitX(int row, int cell) {
    return (MissionGrid::isLineMost(row) ? 1.0 : 2.0) + 2.0 * cell;
}

double MissionGeometry::unitY(int row) {
    // The factor is the square root of 3, the row spacing at which touching circles nest. Values
    // are negative because y grows upwards from the panel's bottom.
    return -(1.0 + 1.7320508 * row);
}

engine::Vec2 MissionGeometry::position(int row, int cell) const {
    return {static_cast<float>(m_radius * unitX(row, cell)),
            static_cast<float>(m_height + m_radius * unitY(row))};
}

// Rows lie closer than 2R, so the squares of neighbouring rows overlap; in the overlap the upper
// row wins.
Pos MissionGeometry::cellAt(engine::Vec2 point) const {
    for (int r = 0; r < MissionGrid::ROWS; ++r) {
        for (int c = 0; c < MissionGrid::rowWidth(r); ++c) {
            const engine::Vec2 centre = position(r, c);
            if (centre.x - m_radius < point.x && point.x < centre.x + m_radius &&
                centre.y - m_radius < point.y && point.y < centre.y + m_radius) {
                return {r, c};
            }
        }
    }
    return NULL_POS;
}

// The cast drops the fraction: cell 0 of rows 0 and 2 lie about 1.73 diameters apart, which gives
// 1.
int MissionGeometry::ringDistance(int rowA, int cellA, int rowB, int cellB) {
    const double dx = unitX(rowA, cellA) - unitX(rowB, cellB);
    const double dy = unitY(rowA) - unitY(rowB);
    return static_cast<int>(std::sqrt(dx * dx + dy * dy) / 2.0);
}
