#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "AttemptResult.h"

// What the attempts of one skill at one level add up to.
struct SkillSummary {
    int attempts = 0;
    int wins = 0;
    // Shots fired in won attempts: median and 90th percentile (0 without a win).
    int shotsMedian = 0;
    int shotsP90 = 0;
    // Won attempts that reached at least 1, 2 and 3 stars.
    std::array<int, 3> stars{};
    // Median score of the won attempts.
    unsigned scoreMedian = 0;
    // Losses by reason.
    std::map<std::string, int> losses;
    int mispredicted = 0;

    double winRate() const { return attempts > 0 ? static_cast<double>(wins) / attempts : 0.0; }
    // Share of won attempts with at least `count` stars.
    double starShare(int count) const;
    std::string lossText() const;

    static SkillSummary of(const std::vector<AttemptResult>& attempts);
};

struct LevelSummary {
    int level = 0;
    std::string kind;  // "clear", "bones" or "steer"
    int shotLimit = 0;
    SkillSummary careful;
    SkillSummary careless;
};
