/*
 * Checks how an outside JSON document of levels is judged, stored and reported. check() sorts the
 * entries into taken and refused ones, each refusal with its reason and its place in the document;
 * store() writes the taken ones under the keys of the edited copies; report() puts both lists into
 * words. The documents are put together as text by small helpers, which leaves room for broken
 * entries. The key-value store lives in memory and is opened anew around each test, so the tests
 * don't see each other's levels.
 */
#include "editor/LevelImporter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataCenter.h"
#include "engine/LogCapture.h"
#include "engine/storage/KeyValueStore.h"
#include "game/BoardRows.h"

namespace {

class LevelImporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::KeyValueStore::getInstance().openInMemory();
        DataCenter::resetForTests();
    }
    void TearDown() override {
        engine::KeyValueStore::getInstance().openInMemory();
        DataCenter::resetForTests();
    }

    static std::string stored(int level) {
        return engine::KeyValueStore::getInstance().getStringForKey(
            DataCenter::editedCopyKey(level), "");
    }

    // A level of `rows` rows in the row rule (11, 10, 11, ...), all green, with `extra`
    // members spliced in before "bubbles".
    static std::string level(int id, int rows = 2, const std::string& extra = "") {
        // extra needs a comma of its own at the end, as in "appointbubbles":[16,-2], and rows of 0
        // gives an empty "bubbles" list.
        std::string text = "{\"id\":" + std::to_string(id) +
                           ",\"maxUseBubble\":40,\"maxScore\":1,\"winWay\":2,\"playType\":1," +
                           extra + "\"bubbles\":[";
        for (int r = 0; r < rows; ++r) {
            text += r ? ",[" : "[";
            for (int c = 0; c < board_rows::rowWidth(r); ++c) {
                text += c ? ",2" : "2";
            }
            text += "]";
        }
        return text + "]}";
    }

    // Joins the entries as they are, so a test can also pass 7 or null where a level belongs.
    static std::string document(const std::vector<std::string>& levels) {
        std::string text = "{\"levels\":[";
        for (size_t i = 0; i < levels.size(); ++i) {
            text += (i ? "," : "") + levels[i];
        }
        return text + "]}";
    }
};

// What the game itself exports goes back in unchanged.
TEST_F(LevelImporterTest, AnExportOfTheGameIsTakenWhole) {
    harness::LogCapture quiet;  // every save logs its text
    DataCenter* data = DataCenter::getInstance();
    engine::KeyValueStore::getInstance().setStringForKey(DataCenter::editedCopyKey(3), level(3, 5));
    // 16 is no known bubble for a cell, yet level 9 has to come through with it in
    // "appointbubbles": that list isn't held to the cell rule.
    engine::KeyValueStore::getInstance().setStringForKey(
        DataCenter::editedCopyKey(9), level(9, 1, "\"appointbubbles\":[16,-2],"));
    // The expected texts are taken now, while the edited copies are still stored. Opening the
    // store again below empties it, so what is read back at the end can only come from store().
    const std::string exported = data->saveConfig();
    const std::string three = data->saveOneConfig(3);
    const std::string nine = data->saveOneConfig(9);

    engine::KeyValueStore::getInstance().openInMemory();
    const LevelImporter::Result result = LevelImporter::check(exported);
    ASSERT_TRUE(result.readable) << result.error;
    EXPECT_TRUE(result.refused.empty());
    ASSERT_EQ(result.taken.size(), 2u);
    LevelImporter::store(result);
    EXPECT_EQ(stored(3), three);
    EXPECT_EQ(stored(9), nine);
    EXPECT_EQ(LevelImporter::report(result),
              "took level 3\ntook level 9\n2 levels taken, 0 refused\n");
}

TEST_F(LevelImporterTest, EachBrokenLevelIsRefusedWithItsReason) {
    struct Case {
        std::string entry;
        std::string reason;
    };
    std::string wideRow = level(4);
    wideRow.replace(wideRow.find("[2,2"), 1, "[2,");  // 12 cells in the first row
    // The first green of the only row becomes -20, hence "row 1 cell 1": rows and cells are
    // counted from 1 in the reasons.
    std::string ice = level(4, 1);
    ice.replace(ice.find("[2,"), 3, "[-20,");
    // Many entries share id 4, and none is refused for that: an entry that is refused doesn't use
    // up its id. Where several members are missing, as in the second entry, the id is the one
    // reported.
    const Case cases[] = {
        {"7", "not a level object"},
        {"{\"maxUseBubble\":40}", "\"id\" is missing or not an integer"},
        {level(0), "id 0 is not a level of the game (1 to 480)"},
        {level(481), "id 481 is not a level of the game (1 to 480)"},
        {"{\"id\":4,\"maxUseBubble\":\"40\",\"maxScore\":1,\"winWay\":1,\"playType\":1,"
         "\"bubbles\":[]}",
         "\"maxUseBubble\" is missing or not an integer"},
        {"{\"id\":4,\"maxUseBubble\":40,\"maxScore\":1.5,\"winWay\":1,\"playType\":1,"
         "\"bubbles\":[]}",
         "\"maxScore\" is missing or not an integer"},
        {"{\"id\":4,\"maxUseBubble\":40,\"maxScore\":1,\"playType\":1,\"bubbles\":[]}",
         "\"winWay\" is missing or not an integer"},
        {"{\"id\":4,\"maxUseBubble\":10,\"maxScore\":1,\"winWay\":1,\"playType\":1,"
         "\"bubbles\":[]}",
         "\"maxUseBubble\" 10 leaves no shot"},
        {"{\"id\":4,\"maxUseBubble\":40,\"maxScore\":1,\"winWay\":1,\"playType\":1}",
         "\"bubbles\" is missing"},
        {level(4, 0, "\"appointbubbles\":[1,\"2\"],"), "\"appointbubbles\" holds something"},
        {wideRow, "row 1 has 12 cells, the row rule wants 11 or 10"},
        {level(4, 391), "391 rows, the board holds 390"},
        {ice, "row 1 cell 1 holds -20, which is no known bubble"},
        {"{\"id\":4,\"maxUseBubble\":40,\"maxScore\":1,\"winWay\":1,\"playType\":99,"
         "\"bubbles\":[]}",
         "\"playType\" 99 is no play type of the game (1 line, 2 wheel)"},
        {"{\"id\":4,\"maxUseBubble\":40,\"maxScore\":1,\"winWay\":1,\"playType\":0,"
         "\"bubbles\":[]}",
         "\"playType\" 0 is no play type"},
        {"{\"id\":4,\"maxUseBubble\":40,\"maxScore\":1,\"winWay\":3,\"playType\":2,"
         "\"bubbles\":[]}",
         "\"winWay\" 3 is no way to win (1 bones, 2 clear)"},
    };
    std::vector<std::string> entries;
    for (const Case& c : cases) {
        entries.push_back(c.entry);
    }
    const LevelImporter::Result result = LevelImporter::check(document(entries));
    ASSERT_TRUE(result.readable);
    EXPECT_TRUE(result.taken.empty());
    // One refusal for each case, in document order, with entries counted from 1. Only a part of
    // the reason is looked for, so some cases name just its beginning.
    ASSERT_EQ(result.refused.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].entry.substr(0, 80));
        EXPECT_EQ(result.refused[i].entry, i + 1);
        EXPECT_NE(result.refused[i].reason.find(cases[i].reason), std::string::npos)
            << result.refused[i].reason;
    }
}

TEST_F(LevelImporterTest, TheRowRuleStartsFromTheFirstRowAndCellsMayBeAnyKnownBubble) {
    const char* const matrices[] = {
        // A 10-cell first row makes the odd rows the 11-cell rows.
        "[[1,1,1,1,1,1,1,1,1,1],[2,2,2,2,2,2,2,2,2,2,2]]",
        "[[0,-1,-6,11,-12,13,-14,15,17,20,0],[6,5,4,3,2,1,0,0,0,0]]",
        "[]",
    };
    std::vector<std::string> entries;
    int id = 1;
    for (const char* matrix : matrices) {
        // Each matrix gets an id of its own, as a repeated one would be refused.
        entries.push_back("{\"id\":" + std::to_string(id++) +
                          ",\"maxUseBubble\":40,\"maxScore\":1,\"winWay\":1,\"playType\":1,"
                          "\"bubbles\":" +
                          matrix + "}");
    }
    const LevelImporter::Result result = LevelImporter::check(document(entries));
    EXPECT_EQ(result.taken.size(), std::size(matrices));
    for (const auto& refused : result.refused) {
        ADD_FAILURE() << refused.entry << ": " << refused.reason;
    }
    // A known value isn't always known as ice: 20 passes in the second matrix above, but -20 is
    // refused, and the same goes for 17 and -17.
    for (int value : {16, 18, -17, 7, 21, -20}) {
        EXPECT_FALSE(LevelImporter::isKnownCell(value)) << value;
    }
}

TEST_F(LevelImporterTest, ALevelGivenTwiceIsTakenOnceAndTheReportFollowsTheDocument) {
    const LevelImporter::Result result =
        LevelImporter::check(document({level(5), "null", level(5, 3), level(6)}));
    ASSERT_EQ(result.taken.size(), 2u);
    LevelImporter::store(result);
    // The list must close right after the second row. The later entry for level 5 has three rows,
    // so its text couldn't match.
    EXPECT_NE(stored(5).find("     [\n      [2,2,2,2,2,2,2,2,2,2,2],\n      [2,2,2,2,2,2,2,2,2,2]\n"
                             "     ]\n"),
              std::string::npos)
        << "the first of the two";
    EXPECT_EQ(LevelImporter::report(result),
              "took level 5\n"
              "refused entry 2: not a level object\n"
              "refused level 5 (entry 3): level 5 was already given by entry 1\n"
              "took level 6\n"
              "2 levels taken, 2 refused\n");
}

// Nesting of any depth anywhere in an entry is refused with its reason and crashes nothing
// (the level's text is written out of what is kept); as deep as a level is, it is taken.
TEST_F(LevelImporterTest, ALevelNestedDeeperThanALevelIsRefused) {
    const auto nested = [](std::size_t depth) {
        return std::string(depth, '[') + "1" + std::string(depth, ']');
    };
    std::string deepRow = level(7, 1);
    // Puts [1] in place of the first cell. The entry, its list, the row and that cell make four
    // levels, one too many.
    deepRow.replace(deepRow.find("[2,"), 3, "[" + nested(1) + ",");
    // Only the third entry is taken: its extra list sits at the second level. The innermost {} in
    // the second entry is at the fourth. The last entry lacks other members too, yet depth is the
    // reason given, so nesting is judged first.
    const std::string entries[] = {
        level(4, 2, "\"note\":" + nested(70000) + ","),
        level(5, 2, "\"note\":{\"a\":{\"b\":{}}},"),
        level(6, 2, "\"appointbubbles\":[1,2],\"note\":" + nested(1) + ","),
        deepRow,
        "{\"id\":8,\"bubbles\":" + nested(200000) + "}",
    };
    const LevelImporter::Result result = LevelImporter::check(
        document({entries[0], entries[1], entries[2], entries[3], entries[4]}));
    ASSERT_TRUE(result.readable) << result.error;
    ASSERT_EQ(result.taken.size(), 1u);
    EXPECT_EQ(result.taken[0].level, 6);
    ASSERT_EQ(result.refused.size(), 4u);
    for (const LevelImporter::Refused& refused : result.refused) {
        EXPECT_EQ(refused.reason,
                  "nested deeper than 3 levels (an object of rows of cells), more than a level "
                  "needs")
            << refused.level;
    }
}

// The document is outside input: whatever it is, it is read or refused as a whole, and a
// refused document stores nothing.
TEST_F(LevelImporterTest, UnreadableDocumentsStoreNothing) {
    // Each text fails as a whole, for instance by being cut off, having no "levels" list, nesting
    // 200000 deep or going on after its end. The last one needs its length of 14, because it holds
    // a zero byte at which a string built from the bare literal would end.
    const std::string cases[] = {
        "",
        "{\"levels\":[" + level(5),
        level(5),
        "{\"levels\":{}}",
        "[" + level(5) + "]",
        std::string(200000, '['),
        document({level(5)}) + "x",
        std::string("{\"levels\":[\0]}", 14),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        const LevelImporter::Result result = LevelImporter::check(text);
        EXPECT_FALSE(result.readable);
        EXPECT_FALSE(result.error.empty());
        // Called on purpose with an unreadable result, which has to leave the store untouched.
        LevelImporter::store(result);
        EXPECT_EQ(stored(5), "");
    }
    std::string huge = document({level(5)});
    // Trailing spaces are legal JSON, so nothing but the size can be the cause of this refusal.
    huge.append(LevelImporter::MAX_DOCUMENT_BYTES, ' ');
    const LevelImporter::Result result = LevelImporter::check(huge);
    EXPECT_FALSE(result.readable);
    EXPECT_NE(result.error.find("larger than"), std::string::npos);
}

}  // namespace
