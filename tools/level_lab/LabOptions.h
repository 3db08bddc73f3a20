#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The lab's command line.
struct LabOptions {
    std::vector<int> levels;
    int attempts = 20;
    bool careful = true;
    bool careless = true;
    int jobs = 1;
    std::uint64_t series = 1;
    std::string missions;  // a folder of level_N.txt texts to play instead of the game's own
    std::string csv;
    std::string chart;
    std::string attemptsCsv;
    // Fail when the careful player wins a level less often than this, in percent (-1: never).
    int requireCareful = -1;
    bool quiet = false;
    bool help = false;

    // False with `error` set for a malformed command line.
    static bool parse(const std::vector<std::string>& args, LabOptions& options,
                      std::string& error);
    static const char* usage();
    // "1-20,35,40-45" into the levels, ascending and each once; false when malformed.
    static bool parseLevels(const std::string& text, std::vector<int>& levels);
};
