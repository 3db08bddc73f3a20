#pragma once

// A batch of attempts at one level with one skill: attempts first .. first + count - 1.
struct LabTask {
    int level = 0;
    int skill = 0;  // LabBot::Skill
    int first = 0;
    int count = 0;
};
