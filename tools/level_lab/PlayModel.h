#pragma once

#include <vector>

#include "Aim.h"
#include "BotBoard.h"

// Where an aim's shot settles and what the board mode does with it once it is resolved.
struct Landing {
    Pos cell = NULL_POS;
    // Steer mode: the turn in degrees the shot gives the wheel; 0 in line mode. Two aims that
    // reach the same cell with different turns are different shots.
    float turn = 0.0f;
};

// What the bot needs to know of a board mode, answered with the mode's own rules: where an aim
// lands, whether the game keeps a bubble there, what the mode no longer holds, and how the
// board moves once a shot is over.
class PlayModel {
public:
    virtual ~PlayModel() = default;

    // The landing the aim line finds; its cell is NULL_POS when it finds none.
    virtual Landing land(const BotBoard& board, const Aim& aim) const = 0;
    // Whether a shot settling in `cell` is dropped instead of placed.
    virtual bool isDiscarded(const BotBoard& board, Pos cell) const = 0;
    // The occupied cells no longer held, in the order the mode finds them.
    virtual std::vector<Pos> cutLoose(const BoardMatrix<int>& cells) const = 0;
    // The mode's own motion after a shot that stayed on the board or cleared something: the
    // cells it throws off (already emptied and out of the list), in the order they go.
    virtual std::vector<Pos> afterShot(BotBoard& board, const Landing& landing) const = 0;
};
