/*
 * Answers the bot's questions about the line mode by passing the board, with its own scroll
 * applied, to the shared play rules. The level is held by reference and must outlive the model.
 */
#include "LineModel.h"

#include <algorithm>

#include "play/BoardRules.h"
#include "play/LineAimTrace.h"
#include "play/ShotRules.h"

LineModel::LineModel(const LevelConfig& level, float radius, float panelWidth, float panelHeight,
                     float bottomBorder)
    : level_(level),
      geometry_(level, radius, panelWidth, panelHeight),
      bottomBorder_(bottomBorder) {}

// Works on a copy, so predictions for boards with different scrolls do not disturb each other.
LineGeometry LineModel::geometryFor(const BotBoard& board) const {
    LineGeometry geometry = geometry_;
    geometry.setScrolledLines(board.scrolledLines);
    return geometry;
}

Landing LineModel::land(const BotBoard& board, const Aim& aim) const {
    return {LineAimTrace::trace(board.cells, level_, geometryFor(board), bottomBorder_, aim.start,
                                aim.angle)
                .landingCell};
}

bool LineModel::isDiscarded(const BotBoard& board, Pos cell) const {
    return !shot_rules::canHold(board.cells, level_, cell) ||
           shot_rules::isBelowDiscardLine(geometryFor(board).cellCentre(cell).y, bottomBorder_,
                                          geometry_.radius());
}

std::vector<Pos> LineModel::cutLoose(const BoardMatrix<int>& cells) const {
    return board_rules::cellsCutFromCeiling(cells, level_, marks_);
}

// Reads the occupied cells from `listed`, so the list must be up to date before the call. An empty
// list counts as lowest row 0. Nothing is thrown off in this mode.
std::vector<Pos> LineModel::afterShot(BotBoard& board, const Landing&) const {
    int lowest = 0;
    for (Pos cell : board.listed) lowest = std::max(lowest, cell.x);
    board.scrolledLines = LineGeometry::scrollForLowestRow(lowest);
    return {};
}
