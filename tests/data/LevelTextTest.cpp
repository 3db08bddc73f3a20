/*
 * Checks how level texts become `LevelConfig` objects and how these are written back. A test
 * stores a text under the level's key; the first `getLevelConfig` for that number parses it,
 * derives some fields from the bubble matrix and caches the result. The text must therefore be
 * stored before that first call, and a reset or `restart` is needed to have it read again. Texts
 * that cannot be used give way to a shipped file or to a default definition. `saveOneConfig` and
 * `saveConfig` write definitions back to the store, and the tests compare that text down to its
 * spaces.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "engine/LogCapture.h"
#include "engine/TempFolder.h"
#include "game/BoardRows.h"

namespace {

class LevelTextTest : public DataFixture {
protected:
    static void storeLevel(int level, const std::string& text) {
        store().setStringForKey("LEVELCONFIG" + std::to_string(level), text);
    }

    // A matrix text of `rows` rows alternating 11 and 10 cells, all blue.
    static std::string blueRows(int rows) {
        std::string text = "[";
        for (int r = 0; r < rows; ++r) {
            text += r ? ",[" : "[";
            // The width follows from the row's index. It has to be right, because the scan of the
            // matrix treats rows of another width differently.
            const int width = board_rows::rowWidth(r);
            for (int c = 0; c < width; ++c) {
                text += c ? ",1" : "1";
            }
            text += "]";
        }
        return text + "]";
    }
};

// A saved level read again in a later run is the level that was saved: the same shots and the
// same way to win (a clear level must not come back as a bones level without bones).
TEST_F(LevelTextTest, ShotLimitAndWinWaySurviveEverySaveAndReload) {
    storeLevel(5,
               "{\"id\":5,\"maxUseBubble\":40,\"maxScore\":1,\"winWay\":2,\"playType\":1,"
               "\"bubbles\":[[1,2,3]]}");
    LevelConfig* config = data()->getLevelConfig(5);
    // A level is played with ten shots fewer than its text says, so 40 becomes 30. Writing must
    // put the ten back, or each save and reload would cost ten more: 40, 30, 20.
    EXPECT_EQ(config->getMaxUseBubble(), 30);
    const std::string written = data()->saveOneConfig(5);
    EXPECT_NE(written.find("     \"maxUseBubble\":40,\n"), std::string::npos);
    EXPECT_NE(written.find("     \"winWay\":2,\n"), std::string::npos);
    EXPECT_EQ(store().getStringForKey("LEVELCONFIG5", ""), written);
    EXPECT_EQ(data()->getLevelConfig(5), config);  // the cache keeps its definition

    // Each run reads what the one before it wrote, so a value that drifts with every save would
    // show.
    for (int run = 0; run < 2; ++run) {
        DataCenter* next = restart();
        LevelConfig* reloaded = next->getLevelConfig(5);
        EXPECT_EQ(reloaded->getMaxUseBubble(), 30);
        EXPECT_EQ(reloaded->getWinWay(), WIN_WAY_CLEAR);
        EXPECT_EQ(next->saveOneConfig(5), written);
    }
}

TEST_F(LevelTextTest, WrittenLayoutIsExact) {
    storeLevel(9,
               "{\"id\":9,\"maxUseBubble\":45,\"maxScore\":0,\"winWay\":1,\"playType\":1,"
               "\"appointbubbles\":[3,-2,16],\"bubbles\":[[1,0,14],[],[-14,20]]}");
    // Two values differ from the stored text because they are derived: the score is (3 rows * 10 +
    // 35 shots * 20) * 0.8 = 584, and the 20 in the last row turns play type 1 into 2.
    const std::string expected =
        "     {\n"
        "     \"id\":9,\n"
        "     \"maxUseBubble\":45,\n"
        "     \"maxScore\":584,\n"
        "     \"winWay\":1,\n"
        "     \"playType\":2,\n"
        "     \"appointbubbles\":[3,-2,16],\n"
        "     \"bubbles\":\n"
        "     [\n"
        "      [1,0,14],\n"
        "      [],\n"
        "      [-14,20]\n"
        "     ]\n"
        "     }\n";
    EXPECT_EQ(data()->saveOneConfig(9), expected);
    // Both 14 and -14 count as bones. The empty second row has the wrong width, so it is not a
    // blank row and does not end the scan before -14.
    EXPECT_EQ(data()->getLevelConfig(9)->getBoneCount(), 2);
}

TEST_F(LevelTextTest, EmptyAppointmentIsStillWrittenAndEmptyMatrixHasNoRows) {
    storeLevel(2,
               "{\"id\":2,\"maxUseBubble\":12,\"maxScore\":77,\"winWay\":0,\"playType\":2,"
               "\"appointbubbles\":[]}");
    // An empty list present in the text is written again, while a level whose text has no such
    // member gets no line for it. Without rows to derive from, score 77 and play type 2 stay as
    // stored.
    EXPECT_EQ(data()->saveOneConfig(2),
              "     {\n     \"id\":2,\n     \"maxUseBubble\":12,\n     \"maxScore\":77,\n"
              "     \"winWay\":0,\n     \"playType\":2,\n     \"appointbubbles\":[],\n"
              "     \"bubbles\":\n     [\n     ]\n     }\n");
}

TEST_F(LevelTextTest, ScoreReferenceComesFromRowsAndShotsUnlessTheMatrixIsEmpty) {
    storeLevel(1,
               "{\"id\":1,\"maxUseBubble\":40,\"maxScore\":999,\"winWay\":2,\"playType\":1,"
               "\"bubbles\":" +
                   blueRows(12) + "}");
    storeLevel(2,
               "{\"id\":2,\"maxUseBubble\":40,\"maxScore\":999,\"winWay\":2,\"playType\":1,"
               "\"bubbles\":[]}");
    // (12 rows * 10 + 30 shots * 20) * 0.8 = 576, where 30 is the text's 40 less ten.
    EXPECT_EQ(data()->getLevelConfig(1)->getMaxScore(), 576u);
    EXPECT_EQ(data()->getLevelConfig(2)->getMaxScore(), 999u);
}

TEST_F(LevelTextTest, DerivedFieldsFromTheMatrix) {
    struct Case {
        const char* bubbles;
        bool lineMost;
        int playType;
        int bones;
        std::vector<int> colours;
    };
    // Each text stores play type 9, so the expected 1 or 2 can only come from the matrix, where a
    // 20 gives 2. A colour is listed once however often it occurs; the zeros, the negative values
    // and the values from 11 up used here are not colours.
    const Case cases[] = {
        // A 10-cell first row makes the odd rows the 11-cell rows.
        {"[[1,1,1,1,1,1,1,1,1,1],[2,2,2,2,2,2,2,2,2,2,2]]", false, 1, 0, {1, 2}},
        {"[[0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,20,0,0,0,0,0]]", true, 2, 0, {}},
        {"[[3,-1,-2,-14,14,4,3,17,16,11,12]]", true, 1, 2, {3, 4}},
        // The first blank row after bubbles ends the scan; leading blank rows are passed over.
        {"[[0,0,0,0,0,0,0,0,0,0,0],[5,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0,0],"
         "[6,14,0,0,0,0,0,0,0,0]]",
         true,
         1,
         0,
         {5}},
        // A row of the wrong width is never blank, whatever it holds.
        {"[[1],[0,0,0],[6]]", false, 1, 0, {1, 6}},
    };
    int level = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bubbles);
        storeLevel(level, "{\"id\":" + std::to_string(level) +
                              ",\"maxUseBubble\":40,\"maxScore\":1,\"winWay\":2,\"playType\":9,"
                              "\"bubbles\":" +
                              c.bubbles + "}");
        LevelConfig* config = data()->getLevelConfig(level);
        EXPECT_EQ(config->getSingleLineMost(), c.lineMost);
        EXPECT_EQ(config->getPlayType(), c.playType);
        EXPECT_EQ(config->getBoneCount(), c.bones);
        EXPECT_EQ(config->getColorList(), c.colours);
        // Each case needs a new number, since one used before would return the cached config of an
        // earlier case.
        ++level;
    }
}

TEST_F(LevelTextTest, MissingOrBadlyTypedMembersKeepTheDefaultDefinition) {
    storeLevel(6,
               "{\"maxUseBubble\":\"40\",\"maxScore\":null,\"winWay\":[1],\"playType\":1.5,"
               "\"bubbles\":7,\"appointbubbles\":null}");
    // Values of the wrong type are not converted: had the string been read as 40, the shots in
    // play would be 30, not the default 40. The missing id is filled with the number asked for.
    LevelConfig* config = data()->getLevelConfig(6);
    EXPECT_EQ(config->getLevelID(), 6);
    EXPECT_EQ(config->getMaxUseBubble(), 40);
    EXPECT_EQ(config->getMaxScore(), 2000u);
    EXPECT_TRUE(config->getBubbleMarix().empty());
    EXPECT_FALSE(config->isBubbleAppoint());

    storeLevel(7,
               "{\"id\":7,\"bubbles\":[[1,\"2\",null,3],null,{}],\"appointbubbles\":[5,\"x\",4]}");
    config = data()->getLevelConfig(7);
    // A bad cell becomes 0, so the cells after it keep their columns, and a bad row stays as an
    // empty row. Bad appointments are left out instead, which closes the gap in the list.
    const LevelConfig::Matrix expected{{1, 0, 0, 3}, {}, {}};
    EXPECT_EQ(config->getBubbleMarix(), expected);
    EXPECT_EQ(config->getAppointBubbles(), (std::vector<int>{5, 4}));
    // The two empty rows count as rows: (30 + 800) * 0.8 = 664.
    EXPECT_EQ(config->getMaxScore(), static_cast<unsigned>((3 * 10 + 40 * 20) * 0.8));
}

TEST_F(LevelTextTest, UnusableTextsGiveTheDefaultDefinition) {
    // The fourth text begins with a complete object and is refused all the same: the whole text
    // must be one object with nothing after it.
    const char* const texts[] = {"{\"id\":8,", "[1,2]", "8", "{\"id\":8}garbage", "\xff\xfe"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // Level 8 is cached by the pass before, so without a reset the next text would not be
        // read.
        DataCenter::resetForTests();
        storeLevel(8, text);
        LevelConfig* config = data()->getLevelConfig(8);
        EXPECT_EQ(config->getLevelID(), 8);
        EXPECT_EQ(config->getMaxUseBubble(), 40);
        EXPECT_EQ(config->getMaxScore(), 2000u);
        EXPECT_TRUE(config->getBubbleMarix().empty());
    }
}

// A damaged edited copy is no copy: the shipped file is played, not the default definition.
TEST_F(LevelTextTest, UnreadableEditedCopyGivesWayToTheShippedFile) {
    harness::TempFolder res;
    std::filesystem::create_directories(res.file("missions"));
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is first read.
    std::ofstream(res.file("missions/level_8.txt"))
        << "{\"id\":8,\"maxUseBubble\":27,\"maxScore\":1,\"winWay\":1,\"playType\":1,"
           "\"bubbles\":[[14,2,2]]}";
    engine::FileUtils::getInstance().setSearchPaths({res.path()});
    harness::LogCapture log;
    const char* const copies[] = {"{\"id\":8,", "[8]", "{\"id\":8}garbage"};
    for (const char* copy : copies) {
        SCOPED_TRACE(copy);
        DataCenter::resetForTests();
        storeLevel(8, copy);
        LevelConfig* config = data()->getLevelConfig(8);
        // 27 less ten. The default definition would give 40 shots and no bones, so these values
        // show that the shipped file was read.
        EXPECT_EQ(config->getMaxUseBubble(), 17);
        EXPECT_EQ(config->getBoneCount(), 1);
        EXPECT_EQ(config->getWinWay(), WIN_WAY_BONES);
    }
    // One message for each copy, so every reset did lead to a new read of the stored text.
    EXPECT_EQ(log.count("edited copy of level 8 unreadable"), 3u);
    EXPECT_EQ(store().getStringForKey("LEVELCONFIG8", ""), copies[2]);  // nothing is destroyed
}

TEST_F(LevelTextTest, TextWithAnotherIdIsCachedUnderItsOwnNumber) {
    storeLevel(10, "{\"id\":11,\"maxUseBubble\":30,\"maxScore\":5,\"winWay\":1,\"playType\":1}");
    // Asking for 10 parses the text, files it under 11 and leaves 10 with the default definition.
    // No text is stored for 11, so its 20 shots (30 less ten) must come from the cache; asking for
    // 11 first would not show this.
    LevelConfig* ten = data()->getLevelConfig(10);
    EXPECT_EQ(ten->getLevelID(), 10);
    EXPECT_EQ(ten->getMaxUseBubble(), 40);
    EXPECT_EQ(data()->getLevelConfig(11)->getMaxUseBubble(), 20);
}

TEST_F(LevelTextTest, TallMatricesAreCutToTheBoard) {
    storeLevel(3,
               "{\"id\":3,\"maxUseBubble\":40,\"maxScore\":1,\"winWay\":2,\"playType\":1,"
               "\"bubbles\":" +
                   blueRows(400) + "}");
    LevelConfig* config = data()->getLevelConfig(3);
    EXPECT_EQ(config->getBubbleMarix().size(), 390u);
    // The score is worked out after the cut: (390 * 10 + 30 * 20) * 0.8 = 3600, where 400 rows
    // would give 3680.
    EXPECT_EQ(config->getMaxScore(), static_cast<unsigned>((390 * 10 + 30 * 20) * 0.8));
}

TEST_F(LevelTextTest, AppointedBubblesAreHandedOutOncePerRun) {
    storeLevel(4,
               "{\"id\":4,\"maxUseBubble\":40,\"maxScore\":1,\"winWay\":2,\"playType\":1,"
               "\"appointbubbles\":[4,15,-3],\"bubbles\":[[2,2,2,2,2,2,2,2,2,2,2]]}");
    LevelConfig* firstPlay = data()->getLevelConfig(4);
    EXPECT_EQ(firstPlay->drawBubbleType(), 4);
    EXPECT_EQ(firstPlay->drawBubbleType(), 15);
    EXPECT_EQ(firstPlay->drawBubbleType(), -3);
    // The appointed list is used up, so the type now comes from the matrix. Its only colour is 2,
    // which makes the result certain.
    EXPECT_EQ(firstPlay->drawBubbleType(), 2);
    // Both plays share the cached object and its list is not refilled, so the second play has no
    // appointed bubbles. Only a new run, which parses the text again, starts with 4.
    LevelConfig* secondPlay = data()->getLevelConfig(4);
    ASSERT_EQ(secondPlay, firstPlay);
    EXPECT_EQ(secondPlay->drawBubbleType(), 2);

    DataCenter* nextRun = restart();
    EXPECT_EQ(nextRun->getLevelConfig(4)->drawBubbleType(), 4);
}

TEST_F(LevelTextTest, DefaultDefinitionAndAimNumber) {
    LevelConfig* config = data()->getLevelConfig(77);
    EXPECT_EQ(config->getLevelID(), 77);
    EXPECT_EQ(config->getMaxScore(), 2000u);
    EXPECT_EQ(config->getMaxUseBubble(), 40);
    EXPECT_TRUE(config->getBubbleMarix().empty());
    EXPECT_EQ(data()->getLevelConfig(77), config);

    storeLevel(12,
               "{\"id\":12,\"maxUseBubble\":40,\"maxScore\":1,\"winWay\":1,\"playType\":1,"
               "\"bubbles\":[[14,0,-14],[14]]}");
    // With win way 1 the aim is the number of bones: 14, -14 and 14 make three.
    EXPECT_EQ(data()->getLevelAimNum(12), 3);
    data()->setPlayLevelID(12);
    EXPECT_EQ(data()->getLevelConfig(), data()->getLevelConfig(12));
}

TEST_F(LevelTextTest, CombinedDocumentListsLevelsInOrderAndClosesTheLastOne) {
    // Stored in the order 3, 1 and not loaded before saving, so `saveConfig` must fetch these
    // texts itself and put them in order of number.
    storeLevel(3,
               "{\"id\":3,\"maxUseBubble\":20,\"maxScore\":1,\"winWay\":2,\"playType\":1,"
               "\"bubbles\":[[1]]}");
    storeLevel(1,
               "{\"id\":1,\"maxUseBubble\":20,\"maxScore\":1,\"winWay\":1,\"playType\":1,"
               "\"bubbles\":[[2]]}");
    data()->getLevelConfig(500);  // cached as a default definition, so it is written too
    const std::string doc = data()->saveConfig();
    EXPECT_EQ(store().getStringForKey("LEVELCONFIG", ""), doc);
    const std::string head = "{\n    \"levels\":\n    [\n     {\n     \"id\":1,\n";
    EXPECT_EQ(doc.substr(0, head.size()), head);
    EXPECT_LT(doc.find("\"id\":1,"), doc.find("\"id\":3,"));
    EXPECT_LT(doc.find("\"id\":3,"), doc.find("\"id\":500,"));
    EXPECT_EQ(doc.find("\"id\":2,"), std::string::npos);  // no text, so never cached
    // The default's 40 shots in play are written as 50, by the same ten as in a stored level. No
    // comma follows the last level's closing brace.
    const std::string lastLevel =
        "     \"id\":500,\n     \"maxUseBubble\":50,\n"
        "     \"maxScore\":2000,\n     \"winWay\":2,\n"
        "     \"playType\":1,\n     \"bubbles\":\n     [\n"
        "     ]\n     }\n        ]\n    }\n";
    EXPECT_EQ(doc.substr(doc.size() - lastLevel.size()), lastLevel);
    EXPECT_NE(doc.find("      [1]\n     ]\n     },\n     {\n"), std::string::npos);
    // Each level carries its own shots and win way.
    auto levelHead = [&doc](const std::string& id) {
        // The comma after the id keeps 1 from matching a longer number such as 10, and the cut at
        // the matrix keeps the next level's members out.
        const size_t start = doc.find("\"id\":" + id + ",");
        return doc.substr(start, doc.find("\"bubbles\"", start) - start);
    };
    // One row and ten shots in play give (10 + 200) * 0.8 = 168 for both levels, so only the id
    // and the win way tell these two heads apart.
    EXPECT_EQ(levelHead("1"),
              "\"id\":1,\n     \"maxUseBubble\":20,\n     \"maxScore\":168,\n     \"winWay\":1,\n"
              "     \"playType\":1,\n     ");
    EXPECT_EQ(levelHead("3"),
              "\"id\":3,\n     \"maxUseBubble\":20,\n     \"maxScore\":168,\n     \"winWay\":2,\n"
              "     \"playType\":1,\n     ");
    // Two levels with no comma between them would make the document invalid JSON.
    EXPECT_EQ(doc.find("     }\n     {"), std::string::npos);
}

}  // namespace
