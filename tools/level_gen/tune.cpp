// level_tune DIR [--levels LIST] [--attempts N] [--jobs N] [--draws N] [--first-draw N]
//                [--out-of-band] [--confirm]
// Tunes the levels of LIST (e.g. 100,416-418; default 21-480) with the level lab and writes
// DIR/tuning.tsv (with --out-of-band only those whose tuning in the table misses their band;
// with --confirm it keeps each level's drawing and settles its limit again on fresh seeds);
// `level_gen write DIR` then writes the level files as tuned. A level the table does not hold
// yet and the run does not tune is entered as its committed file in DIR has it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LabOptions.h"
#include "LevelDesigner.h"
#include "LevelTuner.h"
#include "TuningTable.h"
#include "data/DataCenter.h"

namespace {

// The drawings of a level the committed file may be.
constexpr int kDrawsSearched = 8;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The tuning that makes the committed file of the level again, if any drawing does.
bool tuningOfFile(const std::string& dir, int level, TunedLevel& tuned) {
    const std::string text = readFile(dir + "/level_" + std::to_string(level) + ".txt");
    const std::unique_ptr<LevelConfig> config = DataCenter::parseLevelText(text, level);
    if (config == nullptr)
        return false;
    for (int draw = 0; draw < kDrawsSearched; ++draw) {
        LevelDesigner::Tuning t;
        t.draw = draw;
        t.shots = config->getMaxUseBubble();
        if (LevelDesigner::design(level, &t).text() == text) {
            tuned.tuning = t;
            return true;
        }
    }
    return false;
}

bool number(const std::string& text, int low, int high, int& value) {
    try {
        std::size_t used = 0;
        value = std::stoi(text, &used);
        return used == text.size() && value >= low && value <= high;
    } catch (...) {
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0].starts_with("--")) {
        std::fprintf(stderr,
                     "usage: level_tune DIR [--levels LIST] [--attempts N] "
                     "[--jobs N] [--draws N] [--first-draw N] [--out-of-band] [--confirm]\n");
        return 2;
    }
    const std::string dir = args[0];
    LevelTuner::Options options;
    std::vector<int> levels;
    LabOptions::parseLevels("21-" + std::to_string(LevelDesigner::LEVEL_COUNT), levels);
    bool outOfBand = false;
    bool confirm = false;
    for (std::size_t i = 1; i < args.size(); i += 2) {
        const std::string& a = args[i];
        if (a == "--out-of-band" || a == "--confirm") {
            (a == "--confirm" ? confirm : outOfBand) = true;
            --i;
            continue;
        }
        const std::string v = i + 1 < args.size() ? args[i + 1] : "";
        bool ok = false;
        if (a == "--levels") {
            ok = LabOptions::parseLevels(v, levels);
        } else if (a == "--attempts") {
            ok = number(v, 1, 1000, options.attempts);
        } else if (a == "--jobs") {
            ok = number(v, 1, 256, options.jobs);
        } else if (a == "--draws") {
            ok = number(v, 1, 64, options.draws);
        } else if (a == "--first-draw") {
            ok = number(v, 0, 64, options.firstDraw);
        }
        if (!ok) {
            std::fprintf(stderr, "level_tune: bad option or value: %s %s\n", a.c_str(), v.c_str());
            return 2;
        }
    }

    const std::string path = dir + "/tuning.tsv";
    std::map<int, TunedLevel> table;
    std::string error;
    if (!TuningTable::read(path, table, error)) {
        std::fprintf(stderr, "level_tune: %s\n", error.c_str());
        return 1;
    }
    int status = 0;
    for (int level = 1; level <= LevelDesigner::LEVEL_COUNT; ++level) {
        if (table.contains(level) || std::binary_search(levels.begin(), levels.end(), level))
            continue;
        TunedLevel kept;
        kept.careful = -1;
        kept.careless = -1;
        if (tuningOfFile(dir, level, kept)) {
            table[level] = kept;
        } else {
            std::fprintf(stderr, "level_tune: no drawing of level %d makes its file again\n",
                         level);
            status = 1;
        }
    }
    for (int level : levels) {
        const auto held = table.find(level);
        if (!outOfBand || held == table.end() || !LevelTuner::settled(level, held->second))
            options.levels.push_back(level);
    }
    const auto start = std::chrono::steady_clock::now();
    if (!(confirm ? LevelTuner::confirm(options, table) : LevelTuner::tune(options, table)))
        status = 1;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!TuningTable::write(path, table)) {
        std::fprintf(stderr, "level_tune: cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("%zu levels tuned in %.0f s with %d jobs\n", levels.size(), seconds, options.jobs);
    return status;
}
