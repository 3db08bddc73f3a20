/*
 * Keeps the tuned levels in a tab-separated text file whose header line write puts out and read
 * demands word for word. Reading goes line by line and stops at the first bad one, while writing
 * follows the map, so levels come out in ascending order.
 */
#include "TuningTable.h"

#include <fstream>
#include <sstream>

namespace {
constexpr const char* kHeader = "level\tdraw\tshots\tcareful\tcareless";
}  // namespace

bool TuningTable::read(const std::string& path, std::map<int, TunedLevel>& table,
                       std::string& error) {
    table.clear();
    std::ifstream in(path);
    if (!in)
        return true;
    std::string line;
    std::getline(in, line);
    if (line != kHeader) {
        error = path + ": not a tuning table";
        return false;
    }
    int number = 1;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream fields(line);
        int level = 0;
        TunedLevel t;
        // The two win rates get no range check, so the -1 of an untuned level passes.
        if (!(fields >> level >> t.tuning.draw >> t.tuning.shots >> t.careful >> t.careless) ||
            level < 1 || level > LevelDesigner::LEVEL_COUNT || t.tuning.draw < 0 ||
            t.tuning.shots < 1 || t.tuning.shots > LevelDesigner::MOST_SHOTS) {
            error = path + ":" + std::to_string(number) + ": broken line";
            return false;
        }
        // A level listed twice keeps its later line.
        table[level] = t;
    }
    return true;
}

bool TuningTable::write(const std::string& path, const std::map<int, TunedLevel>& table) {
    std::ofstream out(path);
    out << kHeader << "\n";
    for (const auto& [level, t] : table) {
        out << level << "\t" << t.tuning.draw << "\t" << t.tuning.shots << "\t" << t.careful << "\t"
            << t.careless << "\n";
    }
    // Closing flushes what is still buffered, so a late write error shows in the result.
    out.close();
    return static_cast<bool>(out);
}
