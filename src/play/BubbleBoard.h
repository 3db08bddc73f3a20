#pragma once

#include "play/BBubble.h"
#include "play/BoardMatrix.h"

// The play layer's board: the bubble in each cell, null for an empty one.
using BubbleBoard = BoardMatrix<BBubble*>;

// The type of the bubble in a cell, for the board rules.
inline int cellType(const BBubble* bubble) {
    return bubble ? bubble->getBubbleType() : BUBBLE_NONE;
}
