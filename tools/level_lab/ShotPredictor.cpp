/*
 * Plays a shot on a copy of the board and counts what happens, leaving the caller's board as it
 * was. The order matters: the shot is resolved first, then the cell list is rebuilt, and only then
 * does the mode's own motion run, because that motion reads the list.
 */
#include "ShotPredictor.h"

#include "play/BoardRules.h"
#include "play/ShotRules.h"

ShotPredictor::ShotPredictor(const LevelConfig& level, const PlayModel& model)
    : level_(level), model_(model) {}

Prediction ShotPredictor::predict(const BotBoard& board, const Landing& shot, int shotType) const {
    const Pos landing = shot.cell;
    Prediction p;
    p.landing = landing;
    p.after = board;
    // A discarded shot returns with the board unchanged and the counts at zero.
    if (isNullPos(landing) || model_.isDiscarded(board, landing)) {
        p.discarded = true;
        return p;
    }
    BoardMatrix<int>& cells = p.after.cells;
    cells.set(landing, shotType);
    const auto resolution =
        shot_rules::resolve(cells, level_, landing, shotType,
                            [this](const BoardMatrix<int>& b) { return model_.cutLoose(b); });
    p.removed = static_cast<int>(resolution.removed.size());
    for (const auto& removal : resolution.removed) {
        p.fell += removal.cutLoose;
        p.bones += removal.bubble == BUBBLE_BONE;
    }
    // Resolving may have removed the shot itself, so its cell has to be looked at again.
    p.stays = board_rules::isOccupied(cells, landing);
    if (p.stays) {
        for (Pos n : resolution.neighbours) {
            const int type = cells.at(n);
            if (type == shotType)
                ++p.sameNeighbours;
            else if (type != BUBBLE_NONE)
                ++p.otherNeighbours;
        }
    }
    // Survivors keep their old order and a shot that stays goes last.
    std::vector<Pos> listed;
    listed.reserve(board.listed.size() + 1);
    for (Pos cell : board.listed) {
        if (board_rules::isOccupied(cells, cell))
            listed.push_back(cell);
    }
    if (p.stays)
        listed.push_back(landing);
    p.after.listed = std::move(listed);
    // These cells are already emptied in `p.after`, so their types are read from the original
    // board.
    for (Pos cell : model_.afterShot(p.after, shot)) {
        ++p.removed;
        ++p.fell;
        // The shot itself is never a bone; every other cell still holds what it held before.
        p.bones += cell != landing && board.cells.at(cell) == BUBBLE_BONE;
    }
    return p;
}
