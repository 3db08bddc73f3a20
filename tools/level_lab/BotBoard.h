#pragma once

#include <vector>

#include "data/GameConstants.h"
#include "play/BoardMatrix.h"

// The board as the bot sees it between two shots: the type in every cell (ice changes nothing
// in play), the cells of the play layer's bubble list in its order (the supply's last-colour
// rule reads that order) and the board mode's motion so far.
struct BotBoard {
    BoardMatrix<int> cells;
    std::vector<Pos> listed;
    // Line mode: how many rows the board is scrolled up.
    int scrolledLines = 0;
    // Steer mode: the wheel's total turn in degrees.
    float turn = 0.0f;
};
