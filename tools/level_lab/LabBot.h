#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "Aim.h"
#include "BotBoard.h"
#include "PlayModel.h"
#include "ShotPredictor.h"

class LevelConfig;

// The lab's player. Before each shot it tries every aim it has (each whole degree the cannon
// allows) with the bubble in the cannon and, after an exchange, with the waiting one; it
// predicts each shot with the game's own aim trace and shot rules on a copy of the board and
// scores the outcome: bubbles removed and cut loose, bones freed, bones left open to a shot, a
// bubble that stays next to its own colour or buries others.
//
// A careless player takes one of the better shots of the bubble in the cannon at random. A
// careful one takes the best shot, weighing each with the best follow-up of the waiting bubble
// (one move ahead), and exchanges when that plays better.
class LabBot {
public:
    enum class Skill { Careless = 0, Careful = 1 };

    struct Situation {
        const BotBoard* board = nullptr;
        int shotType = BUBBLE_NONE;
        // The waiting bubble, BUBBLE_NONE when nothing waits or no exchange is allowed.
        int nextType = BUBBLE_NONE;
        int bonesCollected = 0;
    };

    struct Decision {
        bool exchange = false;
        int aim = -1;  // index into the aims; -1 when no aim reaches a cell
        Pos landing = NULL_POS;
        double value = 0.0;
    };

    LabBot(Skill skill, const LevelConfig& level, const PlayModel& model, std::vector<Aim> aims);

    Decision choose(const Situation& situation, std::mt19937_64& random) const;

    Skill skill() const { return skill_; }
    const std::vector<Aim>& aims() const { return aims_; }
    static const char* skillName(Skill skill);

private:
    struct Candidate {
        Pos landing = NULL_POS;
        int aim = -1;
        double value = 0.0;
        Prediction prediction;
    };

    // One candidate per landing cell the aims reach (every `stride`-th aim), scored for a shot
    // of `type`, best first.
    std::vector<Candidate> candidates(const BotBoard& board, int type, int bonesCollected,
                                      std::size_t stride) const;
    double score(const Prediction& p, int bonesCollected) const;
    bool wins(const Prediction& p, int bonesCollected) const;
    // The best value a shot of `type` reaches on `board`; 0 when no aim lands.
    double bestFollowUp(const BotBoard& board, int type, int bonesCollected) const;
    // The bubble the cannon takes after a shot: the waiting one, or the board's last colour.
    static int nextInCannon(const BotBoard& after, int waiting);
    int exposedBones(const BotBoard& board) const;

    Skill skill_;
    const LevelConfig& level_;
    const PlayModel& model_;
    ShotPredictor predictor_;
    std::vector<Aim> aims_;
};
