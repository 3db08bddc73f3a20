/*
 * Predicts shots at a wheel whose turn is stored in the board, while the model keeps the unturned
 * geometry. land() finds the cell and the turn the shot will give; afterShot() later applies that
 * turn and removes what it carries out of the field. Both work from a geometry turned to match the
 * board they are given.
 */
#include "SteerModel.h"

#include <algorithm>

#include "play/BoardRules.h"
#include "play/ShotRules.h"
#include "play/SteerAimTrace.h"
#include "play/SteerRules.h"

SteerModel::SteerModel(const LevelConfig& level, float radius, float panelWidth, float panelHeight,
                       float bottomBorder, Pos hub)
    : level_(level),
      geometry_(level, radius, panelWidth, panelHeight),
      bottomBorder_(bottomBorder) {
    // Fixes the hub at its unturned place, so each board's turn can be added to a copy later.
    geometry_.setHub(hub, geometry_.unturnedPoint(hub));
}

SteerGeometry SteerModel::geometryFor(const BotBoard& board) const {
    SteerGeometry geometry = geometry_;
    geometry.addTurn(board.turn);
    return geometry;
}

Landing SteerModel::land(const BotBoard& board, const Aim& aim) const {
    const SteerGeometry geometry = geometryFor(board);
    const SteerAimTrace trace =
        SteerAimTrace::trace(board.cells, level_, geometry, bottomBorder_, aim.start, aim.angle);
    Landing landing{trace.landingCell};
    // Without a landing cell there is no centre to work from, and the turn stays 0.
    if (!isNullPos(landing.cell))
        landing.turn = steer_rules::turnFor(geometry.cellCentre(landing.cell),
                                            geometry.hubPosition(), trace.lastAngle);
    return landing;
}

bool SteerModel::isDiscarded(const BotBoard& board, Pos cell) const {
    return !shot_rules::canHold(board.cells, level_, cell) ||
           shot_rules::isBelowDiscardLine(geometryFor(board).cellCentre(cell).y, bottomBorder_,
                                          geometry_.radius());
}

std::vector<Pos> SteerModel::cutLoose(const BoardMatrix<int>& cells) const {
    return board_rules::cellsCutFromHub(cells, level_, marks_, geometry_.hubCell());
}

std::vector<Pos> SteerModel::afterShot(BotBoard& board, const Landing& landing) const {
    // The wheel turns only while something but its hub is left on it.
    if (board.listed.size() <= 1 || landing.turn == 0.0f)
        return {};
    // Must be taken before the board's turn changes: the end points below add the new turn to the
    // old positions, and would otherwise count it twice.
    const SteerGeometry before = geometryFor(board);
    board.turn += landing.turn;
    const float left = geometry_.leftBorder();
    const float right = geometry_.rightBorder();
    const float top = geometry_.topBorder();
    std::vector<Pos> thrown;
    for (Pos cell : board.listed) {
        // The hub is the centre of the turn and is never thrown off.
        if (cell == geometry_.hubCell())
            continue;
        const engine::Vec2 end = before.turnedAboutHub(before.cellCentre(cell), landing.turn);
        if (steer_rules::isOutsideField(end, left, right, top, bottomBorder_))
            thrown.push_back(cell);
    }
    // The new turn stays on the board even when no bubble leaves.
    if (thrown.empty())
        return {};
    // The thrown cells are emptied first so that the support search sees the gaps they leave. What
    // it then finds hanging loose goes after them in the result.
    for (Pos cell : thrown) board.cells.set(cell, BUBBLE_NONE);
    for (Pos cell : cutLoose(board.cells)) {
        thrown.push_back(cell);
        board.cells.set(cell, BUBBLE_NONE);
    }
    // Brings the list back in step with the cells, as the next prediction starts from both.
    std::erase_if(board.listed,
                  [&board](Pos cell) { return !board_rules::isOccupied(board.cells, cell); });
    return thrown;
}
