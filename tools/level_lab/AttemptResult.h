#pragma once

#include <cstdint>
#include <string>

// Why an attempt did not end in a win. Only running out of shots is a loss of the player's;
// the others mean the lab could not play the attempt out.
namespace loss {
inline constexpr const char* kShotsRanOut = "shots ran out";
inline constexpr const char* kNoShot = "no aim reaches the board";
inline constexpr const char* kStalled = "the game stalled";
inline constexpr const char* kUnplayable = "no play layer or bot for this level";
inline constexpr const char* kWorkerDied = "the lab's worker died";
}  // namespace loss

// How one attempt at one level went.
struct AttemptResult {
    int level = 0;
    int skill = 0;  // LabBot::Skill
    int attempt = 0;
    // "clear", "bones" or "steer".
    std::string kind;
    std::uint64_t seed = 0;
    bool won = false;
    int shotLimit = 0;
    // Shots fired by the player (the win finale's bonus shots are not the player's).
    int shots = 0;
    std::uint32_t score = 0;
    int stars = 0;
    // Why the attempt was lost; empty for a win.
    std::string reason;
    // Bones (bones levels) or bubbles (clear levels) still on the board when it was lost.
    int left = 0;
    // Aims whose landing cell the game traced differently from the bot's prediction; always 0
    // while the bot predicts with the game's own rules.
    int mispredicted = 0;
};
