/*
 * Converts between board cells and panel points for staggered rows that can scroll. cellCentre
 * holds the formula for where a cell lies, and the two lookups invert it: visitCandidates picks a
 * few cells near the point, and each is tested against its centre. Results depend on the current
 * scroll, so it has to be set before a point is looked up.
 */
#include "play/LineGeometry.h"

#include <algorithm>
#include <cmath>

#include "data/LevelConfig.h"
#include "play/BoardRules.h"

// Keeps only a pointer to the level, which must outlive this object.
LineGeometry::LineGeometry(const LevelConfig& level, float radius, float panelWidth,
                           float panelHeight)
    : level_(&level),
      radius_(radius),
      rowHeight_(radius * kRowFactor),
      panelWidth_(panelWidth),
      panelHeight_(panelHeight) {}

engine::Vec2 LineGeometry::cellCentre(Pos cell) const {
    const int r = cell.x - board_rules::kFirstRow;
    const int c = cell.y - board_rules::kFirstColumn;
    const float x = level_->isLineMost(r) ? radius_ + 2 * radius_ * static_cast<float>(c)
                                          : 2 * radius_ + 2 * radius_ * static_cast<float>(c);
    // With radius 20, panel height 800 and no scroll, the row r = 2 lies at 800 - (20 + 69.28) =
    // 710.72; each scrolled line adds 34.64.
    const float y = panelHeight_ - (radius_ + radius_ * kRowFactor * static_cast<float>(r)) +
                    rowHeight_ * static_cast<float>(scrolledLines_);
    return {x, y};
}

float LineGeometry::topBorder() const {
    // The same height as the centres of the first row, so it rises with the scroll.
    return panelHeight_ - radius_ + static_cast<float>(scrolledLines_) * rowHeight_;
}

bool LineGeometry::holds(Pos cell, engine::Vec2 point) const {
    const engine::Vec2 q = cellCentre(cell);
    // Strict on all four sides: a point exactly on an edge is not held by that cell.
    return q.x - radius_ < point.x && point.x < q.x + radius_ && q.y - radius_ < point.y &&
           point.y < q.y + radius_;
}

template <typename Visit>
void LineGeometry::visitCandidates(engine::Vec2 point, Visit visit) const {
    // Such values could not be turned into row and column numbers, and a zero radius would divide
    // by zero.
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !(radius_ > 0))
        return;
    // A point's square can only be in the rows within 0.58 of its fractional row and the
    // columns within 0.5 of its fractional column; one more on each side absorbs rounding.
    // Checking those candidates in scan order with the exact test gives the scan's answer.
    constexpr int kLevelRows = board_rules::kLastRow - board_rules::kFirstRow;
    constexpr int kLastColumn = board_rules::kLastColumn - board_rules::kFirstColumn;
    const double topCentre = static_cast<double>(panelHeight_) - radius_ +
                             static_cast<double>(rowHeight_) * scrolledLines_;
    // The clamp keeps the conversion to int in range for far points. At -3 the last row becomes
    // -2, below the first row 0, so the loop visits nothing.
    const double fractionalRow =
        std::clamp((topCentre - point.y) / (static_cast<double>(radius_) * kRowFactor), -3.0,
                   kLevelRows + 3.0);
    // A fractional row of 2.4 gives rows 1 to 4.
    const int firstRow = std::max(0, static_cast<int>(std::floor(fractionalRow)) - 1);
    const int lastRow = std::min(kLevelRows, static_cast<int>(std::ceil(fractionalRow)) + 1);
    for (int r = firstRow; r <= lastRow; ++r) {
        // Has to agree with the row offsets in cellCentre, or the right cell could be missed.
        const double rowStart = level_->isLineMost(r) ? radius_ : 2.0 * radius_;
        const double fractionalColumn = std::clamp((point.x - rowStart) / (2.0 * radius_), -3.0,
                                                   static_cast<double>(kLastColumn) + 3.0);
        const int nearest = static_cast<int>(std::lround(fractionalColumn));
        for (int c = std::max(0, nearest - 1); c <= std::min(kLastColumn, nearest + 1); ++c) {
            if (visit(board_rules::fromLevelCell(r, c)))
                return;
        }
    }
}

Pos LineGeometry::cellAt(engine::Vec2 point) const {
    Pos found = NULL_POS;
    visitCandidates(point, [&](Pos cell) {
        if (!holds(cell, point))
            return false;
        found = cell;
        // Stopping at the first hit lets the upper row win where squares overlap.
        return true;
    });
    return found;
}

Pos LineGeometry::cellAtOrNearest(engine::Vec2 point) const {
    const Pos exact = cellAt(point);
    if (!isNullPos(exact))
        return exact;
    Pos nearest = NULL_POS;
    float best = 0.0f;
    visitCandidates(point, [&](Pos cell) {
        const engine::Vec2 d = cellCentre(cell) - point;
        // Only cells whose square the point touches (on an edge, give or take the rounding of
        // the centres), not points beyond the board.
        const float reach = radius_ * 1.001f;
        if (std::fabs(d.x) <= reach && std::fabs(d.y) <= reach) {
            const float distance = d.x * d.x + d.y * d.y;
            // The strict comparison keeps the first cell on a tie. With radius 20, a point at x =
            // 40 on the centre line of a row starting at 20 is 20 from two centres and goes to the
            // left one.
            if (isNullPos(nearest) || distance < best) {
                nearest = cell;
                best = distance;
            }
        }
        // Goes on through the remaining candidates, since a later one may be nearer.
        return false;
    });
    return nearest;
}
