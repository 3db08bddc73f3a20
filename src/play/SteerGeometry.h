#pragma once

#include <vector>

#include "data/GameConstants.h"
#include "engine/core/Vec2.h"

class LevelConfig;

// Where the cells of a wheel are drawn, in the board panel's coordinates (origin lower left, y
// up). The wheel is the line-mode grid, never scrolled, turned as a rigid body about its hub:
// a cell keeps its board position for ever and only the place it is drawn at turns. Positive
// turns are clockwise on screen. Every cell this class hands out lies inside the board matrix,
// wherever the hub sits.
class SteerGeometry {
public:
    // The vertical distance of two rows is radius * kRowFactor.
    static constexpr float kRowFactor = 1.7320508f;

    SteerGeometry(const LevelConfig& level, float radius, float panelWidth, float panelHeight);

    float radius() const { return radius_; }
    // The hub turns in place: `position` is where it is drawn, whatever the turn.
    void setHub(Pos cell, engine::Vec2 position);
    Pos hubCell() const { return hubCell_; }
    engine::Vec2 hubPosition() const { return hubPosition_; }
    // The sum of every turn so far, in degrees.
    float totalTurn() const { return totalTurn_; }
    void addTurn(float degrees) { totalTurn_ += degrees; }

    // Where a cell would be drawn on an unturned wheel (the line mode's place, unscrolled).
    engine::Vec2 unturnedPoint(Pos cell) const;
    // Where a cell is drawn now; the hub's cell is the hub's position.
    engine::Vec2 cellCentre(Pos cell) const;
    // `point` carried about the hub by a turn of `degrees`.
    engine::Vec2 turnedAboutHub(engine::Vec2 point, double degrees) const;

    // The board positions of the hexagonal ring at distance n around the hub: it starts n
    // cells left of the hub and goes round through six sides of n steps, up-right first, so
    // the first and the last position are the same (6n + 1 entries; ring 0 is the hub alone).
    // Positions outside the matrix are listed too; nothing is read there.
    std::vector<Pos> ring(int n) const;
    // The cell whose square of side 2R around its drawn centre holds the point strictly inside,
    // searched ring by ring from the ring at the point's distance (that ring, the next one
    // out, the next one in, each in its listed order), so a cell of an inner ring wins where
    // squares overlap. Rings further off are searched only when those three hold no such
    // cell. NULL_POS when no cell of the matrix holds the point.
    Pos cellAt(engine::Vec2 point) const;
    // cellAt(), except that a point in no square (the squares of a turned grid leave gaps, and
    // touch only along edges when unturned) goes to the cell with the nearest centre, the one
    // whose hexagon it lies in. NULL_POS only when that cell is outside the matrix.
    Pos cellAtOrNearest(engine::Vec2 point) const;

    // The field a shot may use; the bottom is the cannon's, known to the layer.
    float leftBorder() const { return radius_; }
    float rightBorder() const { return panelWidth_ - radius_; }
    float topBorder() const { return panelHeight_ - radius_; }

private:
    bool holds(Pos cell, engine::Vec2 point) const;
    Pos firstHolding(int ring, engine::Vec2 point) const;
    // The rings that may hold a cell whose square, or hexagon, holds the point: the three
    // about its distance first, in the order cellAt searches them, then the others.
    std::vector<int> ringsNear(engine::Vec2 point) const;

    const LevelConfig* level_;
    float radius_;
    float panelWidth_;
    float panelHeight_;
    Pos hubCell_ = NULL_POS;
    engine::Vec2 hubPosition_;
    float totalTurn_ = 0.0f;
};
