#pragma once

#include "data/GameConstants.h"
#include "engine/core/Vec2.h"

// Where the editor's grid cells lie in the board panel's space: bubble radius R, the panel's
// height H, row 0 at the top. An 11-cell row starts one radius from the left edge, a 10-cell
// row two; rows lie R * 1.7320508 apart. No offset as on the play board.
class MissionGeometry {
public:
    MissionGeometry(float radius, float height) : m_radius(radius), m_height(height) {}

    float getRadius() const { return m_radius; }
    engine::Vec2 position(int row, int cell) const;
    // The first cell, row by row from the top, whose square of side 2R around its centre holds
    // the point strictly inside; NULL_POS when there is none.
    Pos cellAt(engine::Vec2 point) const;
    // Whole bubble diameters between two cell centres.
    static int ringDistance(int rowA, int cellA, int rowB, int cellB);

private:
    // Centre of a cell in radii, relative to the panel's top left corner.
    static double unitX(int row, int cell);
    static double unitY(int row);

    float m_radius;
    float m_height;
};
