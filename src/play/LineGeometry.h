#pragma once

#include "data/GameConstants.h"
#include "engine/core/Vec2.h"

class LevelConfig;

// Where the cells of a line-mode board are drawn, in the board panel's coordinates (origin
// lower left, y up): rows hang from the panel's top edge, 11-cell rows start one radius in,
// 10-cell rows two, and a scroll of n lines lifts every row by n row heights.
class LineGeometry {
public:
    // The vertical distance of two rows is radius * kRowFactor, in single precision.
    static constexpr float kRowFactor = 1.7320508f;
    // Rows that show below the ceiling before the board scrolls.
    static constexpr int kVisibleRows = 10;

    // The lines a board of `rows` rows is scrolled up so its last row is the tenth from the top.
    static constexpr int linesBeyondView(int rows) {
        return rows > kVisibleRows ? rows - kVisibleRows : 0;
    }
    // The scroll that shows a board whose lowest bubble sits in board row `lowestRow` (0 for
    // an empty board) as the tenth row from the top.
    static constexpr int scrollForLowestRow(int lowestRow) {
        return linesBeyondView(lowestRow - 9);
    }

    LineGeometry(const LevelConfig& level, float radius, float panelWidth, float panelHeight);

    float radius() const { return radius_; }
    float rowHeight() const { return rowHeight_; }
    int scrolledLines() const { return scrolledLines_; }
    void setScrolledLines(int lines) { scrolledLines_ = lines; }

    // The centre of any board cell, occupied or not.
    engine::Vec2 cellCentre(Pos cell) const;
    // The first cell, scanning rows 10 to 399 and in each row columns 10 to 20, whose square of
    // side 2R around its centre holds the point strictly inside; NULL_POS when none does. The
    // squares of neighbouring rows overlap, so the upper row wins. Computed from the point, not
    // by scanning.
    Pos cellAt(engine::Vec2 point) const;
    // cellAt(), except that a point lying exactly on the edge between cells (in no square)
    // goes to the cell with the nearest centre, the first in scan order on a tie. Only points
    // beyond every row or column still give NULL_POS.
    Pos cellAtOrNearest(engine::Vec2 point) const;

    // The field a shot may use.
    float leftBorder() const { return radius_; }
    float rightBorder() const { return panelWidth_ - radius_; }
    float topBorder() const;

private:
    bool holds(Pos cell, engine::Vec2 point) const;
    // Calls visit(cell) for the cells whose squares may hold the point, in scan order, until
    // it answers true.
    template <typename Visit>
    void visitCandidates(engine::Vec2 point, Visit visit) const;

    const LevelConfig* level_;
    float radius_;
    float rowHeight_;
    float panelWidth_;
    float panelHeight_;
    int scrolledLines_ = 0;
};
