#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "AttemptResult.h"
#include "BotBoard.h"
#include "LabBot.h"
#include "engine/core/Vec2.h"

class LayerBubbleBase;
class PlayModel;

// One attempt at a level on the running play layer: the bot looks at the board whenever the
// layer is ready for a shot and plays its choice with touches, exactly as a player's finger
// would (a touch on the exchange area, a touch on the board that aims and is lifted to shoot);
// between shots the game runs on in virtual time. A save offer is refused: the lab plays
// without paid extras.
class LabAttempt {
public:
    LabAttempt(LayerBubbleBase& layer, LabBot::Skill skill, std::uint64_t seed);
    ~LabAttempt();

    // Plays to the end of the level (won with its finale, or lost).
    AttemptResult run();

private:
    // Steps until the layer waits for the player or the attempt is over; false when nothing
    // happens for a minute of game time.
    bool runUntilPlayerTurn();
    std::vector<Aim> makeAims() const;
    std::unique_ptr<PlayModel> makeModel() const;
    BotBoard snapshot() const;
    bool exchangeAllowed() const;
    void touch(engine::Vec2 world);
    void exchange();
    void shoot(const Aim& aim, Pos expected);
    void refuseSave();
    bool winFinished() const;
    void finish(AttemptResult& result, const char* reason);

    LayerBubbleBase& layer_;
    LabBot::Skill skill_;
    std::uint64_t seed_;
    std::mt19937_64 random_;
    int mispredicted_ = 0;
};
