// level_gen write DIR          writes DIR/level_1.txt .. level_480.txt and DIR/expected.tsv,
//                              each level as DIR/tuning.tsv has it tuned
// level_gen combine DIR FILE   joins the level texts of DIR into the combined document FILE
// level_gen summary            prints one line per level

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "LevelDesigner.h"
#include "TuningTable.h"
#include "data/LevelText.h"

namespace {

// Binary mode keeps each "\n" a single byte on platforms that would translate it, so combine,
// which also reads in binary, finds the ending it compares against.
bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Closing flushes the buffer, so the test below also catches a write that fails only at this
    // point, such as on a full disk.
    out.close();
    if (!out) {
        std::fprintf(stderr, "level_gen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

std::string levelPath(const std::string& dir, int id) {
    return dir + "/level_" + std::to_string(id) + ".txt";
}

// Returns 1 if any level fails its check, yet still writes every file so the faulty level can be
// looked at; only a broken tuning table or a failed write stops the run early.
int writeAll(const std::string& dir) {
    std::map<int, TunedLevel> tuned;
    std::string error;
    if (!TuningTable::read(dir + "/tuning.tsv", tuned, error)) {
        std::fprintf(stderr, "level_gen: %s\n", error.c_str());
        return 1;
    }
    std::string table = "level\tkind\tplayType\twinWay\tboneCount\tshots\tcolours\trows\tbubbles\n";
    int failures = 0;
    for (int id = 1; id <= LevelDesigner::LEVEL_COUNT; ++id) {
        const auto t = tuned.find(id);
        if (t == tuned.end())
            std::fprintf(stderr,
                         "level_gen: level %d is not tuned; the designer's estimate stands\n", id);
        // A null tuning leaves the draw and shot limit to the designer, so a missing tuning.tsv,
        // read as an empty table, still gives a full set of levels.
        const LevelDesigner::Level level =
            LevelDesigner::design(id, t != tuned.end() ? &t->second.tuning : nullptr);
        for (const std::string& problem : LevelDesigner::check(level)) {
            std::fprintf(stderr, "level_gen: %s\n", problem.c_str());
            ++failures;
        }
        if (!writeFile(levelPath(dir, id), level.text())) {
            return 1;
        }
        // The fields must keep the order of the header row above.
        table += std::to_string(id) + "\t" + LevelDesigner::kindName(level.kind) + "\t" +
                 std::to_string(level.playType()) + "\t" + std::to_string(level.winWay()) + "\t" +
                 std::to_string(level.bones) + "\t" + std::to_string(level.shots) + "\t" +
                 std::to_string(level.colours) + "\t" + std::to_string(level.bubbles.size()) +
                 "\t" + std::to_string(level.bubbleCount()) + "\n";
    }
    if (!writeFile(dir + "/expected.tsv", table)) {
        return 1;
    }
    return failures == 0 ? 0 : 1;
}

// Reads and checks every level before writing, so one bad file leaves outPath untouched.
int combine(const std::string& dir, const std::string& outPath) {
    static const std::string kClosing = "     }\n";
    std::vector<std::string> bodies;
    for (int id = 1; id <= LevelDesigner::LEVEL_COUNT; ++id) {
        std::ifstream in(levelPath(dir, id), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string level = text.str();
        // The size test comes first because a shorter text would make the subtraction wrap round
        // and compare throw.
        if (!in || level.size() < kClosing.size() ||
            level.compare(level.size() - kClosing.size(), kClosing.size(), kClosing) != 0) {
            std::fprintf(stderr, "level_gen: %s is missing or not a written level text\n",
                         levelPath(dir, id).c_str());
            return 1;
        }
        // Cuts the closing brace line off, 7 bytes, so a text of 100 bytes passes on its first 93.
        level.resize(level.size() - kClosing.size());
        bodies.push_back(std::move(level));
    }
    return writeFile(outPath, LevelText::combined(bodies)) ? 0 : 1;
}

int summary() {
    for (int id = 1; id <= LevelDesigner::LEVEL_COUNT; ++id) {
        // No tuning is passed, so the shots printed can differ from those write puts in the files.
        const LevelDesigner::Level level = LevelDesigner::design(id);
        std::printf("%3d %-5s colours %d rows %2zu bubbles %3d bones %d shots %2d\n", id,
                    LevelDesigner::kindName(level.kind), level.colours, level.bubbles.size(),
                    level.bubbleCount(), level.bones, level.shots);
    }
    return 0;
}

}  // namespace

// Exits with 2 for a wrong command line and 1 for a command that failed; argc counts the program
// name, so "write DIR" makes 3.
int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "write") == 0) {
        return writeAll(argv[2]);
    }
    if (argc == 4 && std::strcmp(argv[1], "combine") == 0) {
        return combine(argv[2], argv[3]);
    }
    if (argc == 2 && std::strcmp(argv[1], "summary") == 0) {
        return summary();
    }
    std::fprintf(stderr, "usage: level_gen write DIR | combine DIR FILE | summary\n");
    return 2;
}
