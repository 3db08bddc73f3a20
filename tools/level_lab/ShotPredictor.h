#pragma once

#include "BotBoard.h"
#include "PlayModel.h"

class LevelConfig;

// What a shot would do, found by playing it on a copy of the board with the game's shot rules.
struct Prediction {
    Pos landing = NULL_POS;
    // The game drops the shot (below the discard line, or nowhere to settle).
    bool discarded = false;
    // Bubbles removed, the shot itself included when it bursts, and those the board mode's
    // motion throws off; of them, those that fell (cut loose or thrown off) and bones.
    int removed = 0;
    int fell = 0;
    int bones = 0;
    // A shot that stays on the board: its neighbours of its own type and of other types.
    bool stays = false;
    int sameNeighbours = 0;
    int otherNeighbours = 0;
    BotBoard after;
};

class ShotPredictor {
public:
    ShotPredictor(const LevelConfig& level, const PlayModel& model);

    Prediction predict(const BotBoard& board, const Landing& landing, int shotType) const;

private:
    const LevelConfig& level_;
    const PlayModel& model_;
};
