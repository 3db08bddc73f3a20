#pragma once

#include <map>
#include <string>

#include "LevelDesigner.h"

// The tuning of every level as the level lab settled it, kept beside the level files
// (tuning.tsv) so that `level_gen write` makes the same files again without playing a level.
// One line a level: level, draw, shots, and the careful and careless players' win rates (in
// percent) the lab measured when it settled the level (-1 for a level kept as it was
// designed, which the lab did not tune).
struct TunedLevel {
    LevelDesigner::Tuning tuning;
    int careful = 0;
    int careless = 0;
};

class TuningTable {
public:
    // False (and `error` set) for a file that is there but broken; a missing file is an empty
    // table.
    static bool read(const std::string& path, std::map<int, TunedLevel>& table, std::string& error);
    static bool write(const std::string& path, const std::map<int, TunedLevel>& table);
};
