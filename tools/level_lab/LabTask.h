#pragma once

#include <algorithm>
#include <vector>

// A batch of attempts at one level with one skill: attempts first .. first + count - 1.
struct LabTask {
    int level = 0;
    int skill = 0;  // LabBot::Skill
    int first = 0;
    int count = 0;

    // The attempts 0 .. attempts - 1 of a level and skill, appended in batches small enough
    // that a run of a few levels still keeps every worker busy.
    static void addAttempts(std::vector<LabTask>& tasks, int level, int skill, int attempts) {
        constexpr int kBatch = 5;
        for (int first = 0; first < attempts; first += kBatch)
            tasks.push_back({level, skill, first, std::min(kBatch, attempts - first)});
    }
};
