#pragma once

#include <map>
#include <string>
#include <vector>

#include "AttemptResult.h"
#include "LevelSummary.h"

// The lab's account of a run: every attempt as it comes in, summed up per level and skill.
class LabReport {
public:
    void add(const AttemptResult& attempt);

    // Levels in ascending order, each with what its attempts add up to.
    std::vector<LevelSummary> levels() const;
    // Attempts the bot predicted differently from the game, or that never came to an end.
    int faults() const;

    // The per-level table.
    static bool writeCsv(const std::string& path, const std::vector<LevelSummary>& levels);
    // Every attempt, one a line (AttemptLine).
    bool writeAttempts(const std::string& path) const;
    // One line of text for a level.
    static std::string line(const LevelSummary& level);

private:
    std::map<int, std::vector<AttemptResult>> attempts_;
};
