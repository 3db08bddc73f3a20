#include "play/BoardRules.h"

namespace board_rules {

bool isFullRow(const LevelConfig& level, int boardRow) {
    // The level's rule goes by the parity of its row and knows rows from 0 on; a row above
    // the level is asked as the level row of the same parity.
    const int levelRow = boardRow - kFirstRow;
    return level.isLineMost(levelRow >= 0 ? levelRow : ((levelRow % 2) + 2) % 2);
}

std::array<Pos, 6> neighbourCells(Pos cell, bool fullRow) {
    const int row = cell.x;
    const int col = cell.y;
    if (fullRow) {
        return {Pos{row, col - 1}, Pos{row, col + 1},     Pos{row - 1, col - 1},
                Pos{row - 1, col}, Pos{row + 1, col - 1}, Pos{row + 1, col}};
    }
    return {Pos{row, col - 1},     Pos{row, col + 1}, Pos{row - 1, col},
            Pos{row - 1, col + 1}, Pos{row + 1, col}, Pos{row + 1, col + 1}};
}

bool isPlayableCell(const LevelConfig& level, Pos cell) {
    if (level.getPlayType() == PLAY_TYPE_STEER)
        return BoardMatrix<int>::contains(cell);
    if (cell.x < kFirstRow || cell.x > kLastRow || cell.y < kFirstColumn)
        return false;
    const int lastColumn = isFullRow(level, cell.x) ? kLastColumn : kLastColumn - 1;
    return cell.y <= lastColumn;
}

}  // namespace board_rules
