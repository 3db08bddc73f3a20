#pragma once

#include <cstdint>

// The one place the lab seeds randomness. Every attempt gets its own seed from the series, the
// level, the skill and the attempt's number, so a run can be repeated exactly and no two
// attempts share their shooter bubbles. The game draws from engine::Random; the bot's own
// choices come from a generator seeded here as well, apart from the game's draws.
class LabSeed {
public:
    // `series` tells runs apart: the report and the level generator use different ones, so
    // the report measures levels on attempts the generator never saw.
    static std::uint64_t forAttempt(std::uint64_t series, int level, int skill, int attempt);
    // Seeds engine::Random for the game's draws of the attempt.
    static void seedGame(std::uint64_t seed);
};
