#pragma once

#include <vector>

#include "data/LevelConfig.h"
#include "play/BoardMatrix.h"
#include "play/BoardRules.h"

// A level definition and a board of plain types holding its matrix, level cell (r, c) at board
// cell (r + 10, c + 10), as the play layer lays a level out.
struct BoardFixture {
    LevelConfig level;
    BoardMatrix<int> board;

    explicit BoardFixture(LevelConfig::Matrix rows) {
        level.setBubbleMarix(rows);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t c = 0; c < rows[r].size() && c < 11; ++c) {
                board.set(board_rules::fromLevelCell(static_cast<int>(r), static_cast<int>(c)),
                          rows[r][c] < 0 ? -rows[r][c] : rows[r][c]);
            }
        }
    }
};

// Level cell to board cell, for short test tables.
inline Pos cellOf(int levelRow, int levelColumn) {
    return board_rules::fromLevelCell(levelRow, levelColumn);
}
