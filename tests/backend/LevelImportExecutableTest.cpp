// `bubble --import-levels` through the real executable, read back from the save it writes.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ExecutableFixture.h"

namespace {

namespace fs = std::filesystem;

// Reads a level back by the key it is saved under: level 12 is looked up as LEVELCONFIG12, and a
// level that was not stored reads as an empty string.
class LevelImportExecutableTest : public blackbox::ExecutableFixture {
protected:
    std::string storedCopy(int level) { return stored("LEVELCONFIG" + std::to_string(level)); }
};

// Rows alternate between 11 and 10 cells, and the -5 in the second row is a value the import
// accepts.
const char* const kGood =
    "{\"id\":12,\"maxUseBubble\":35,\"maxScore\":1,\"winWay\":2,\"playType\":1,"
    "\"bubbles\":[[1,1,2,2,3,3,4,4,6,6,1],[0,0,0,0,-5,0,0,0,0,0]]}";
// Differs from the good level only in its id and in the 99 at row 2, cell 5, so the refusal can
// have no other cause.
const char* const kBroken =
    "{\"id\":13,\"maxUseBubble\":35,\"maxScore\":1,\"winWay\":2,\"playType\":1,"
    "\"bubbles\":[[1,1,2,2,3,3,4,4,6,6,1],[0,0,0,0,99,0,0,0,0,0]]}";

TEST_F(LevelImportExecutableTest, StoresTheGoodLevelAndNamesTheBrokenOne) {
    std::ofstream(dir_ / "levels.json") << "{\"levels\":[" << kGood << "," << kBroken << "]}";
    const blackbox::Outcome o = run({"--import-levels", "levels.json"});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    // Entries, rows and cells are counted from 1 in the messages. A refused level does not make
    // the run fail: the exit code is still 0.
    EXPECT_EQ(o.out,
              "took level 12\n"
              "refused level 13 (entry 2): row 2 cell 5 holds 99, which is no known bubble\n"
              "1 level taken, 1 refused\n");
    const std::string twelve = storedCopy(12);
    // The stored text is laid out anew, with members and rows on indented lines of their own,
    // unlike the compact input.
    EXPECT_NE(twelve.find("     \"maxUseBubble\":35,\n"), std::string::npos) << twelve;
    EXPECT_NE(twelve.find("     \"winWay\":2,\n"), std::string::npos) << twelve;
    EXPECT_NE(twelve.find("      [0,0,0,0,-5,0,0,0,0,0]\n"), std::string::npos) << twelve;
    EXPECT_EQ(storedCopy(13), "");
}

// A member nested 70,000 arrays deep (a 160 KB file) is refused with its reason; the run
// goes on to store the sound level.
TEST_F(LevelImportExecutableTest, ALevelNestedTooDeepIsRefusedAndTheOthersStored) {
    std::string deep = kBroken;
    // Inserted ahead of the bubbles, so this level has two faults; the message expected below
    // names the depth and not the 99.
    deep.replace(deep.find("\"bubbles\""), 0,
                 "\"note\":" + std::string(70000, '[') + std::string(70000, ']') + ",");
    std::ofstream(dir_ / "deep.json") << "{\"levels\":[" << deep << "," << kGood << "]}";
    const blackbox::Outcome o = run({"--import-levels", "deep.json"});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.out,
              "refused level 13 (entry 1): nested deeper than 3 levels (an object of rows of "
              "cells), more than a level needs\n"
              "took level 12\n"
              "1 level taken, 1 refused\n");
    EXPECT_NE(storedCopy(12), "");
}

TEST_F(LevelImportExecutableTest, AnUnreadableDocumentStoresNothingAndExitsWithTwo) {
    // Cut off after a complete, good level, to show that the document is taken as a whole: level
    // 12 is not stored either.
    std::ofstream(dir_ / "cut.json") << "{\"levels\":[" << kGood << ",";
    const blackbox::Outcome o = run({"--import-levels", "cut.json"});
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_NE(o.err.find("cannot import 'cut.json': not valid JSON"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("nothing was stored"), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
    // Not even an empty save is created when the document cannot be parsed.
    EXPECT_FALSE(fs::exists(dir_ / "data" / "bubble.sqlite"));

    const blackbox::Outcome missing = run({"--import-levels", "absent.json"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("'absent.json': no such file"), std::string::npos) << missing.err;
}

}  // namespace
