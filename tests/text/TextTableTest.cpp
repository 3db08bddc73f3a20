#include "text/TextTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <string_view>

namespace {

constexpr std::array<TextColumn, 5> kColumns = {TextColumn::English, TextColumn::Chinese,
                                                TextColumn::ChineseTW, TextColumn::Korean,
                                                TextColumn::Japanese};

long lineBreaks(std::string_view text) {
    return std::count(text.begin(), text.end(), '\n');
}

TEST(TextTable, KeysAreUniqueAndStartAndEndWhereScreensExpect) {
    auto rows = TextTable::rows();
    ASSERT_EQ(rows.size(), TextTable::kRowCount);
    EXPECT_STREQ(rows.front().key, "TEXT_GAME_NAME");
    EXPECT_STREQ(rows.back().key, "TEXT_GE");
    std::set<std::string> keys;
    for (const BUBBLE_TEXT& row : rows) {
        EXPECT_TRUE(keys.insert(row.key).second) << "duplicate key " << row.key;
    }
}

// Every translation breaks its lines where the English does, so layouts sized for two lines
// never get one or three.
TEST(TextTable, EveryColumnIsWrittenAndBreaksLinesLikeTheEnglish) {
    for (const BUBBLE_TEXT& row : TextTable::rows()) {
        if (std::string_view(row.key) == "TEXT_GE") {
            continue;
        }
        for (TextColumn column : kColumns) {
            std::string_view text = TextTable::text(row, column);
            EXPECT_FALSE(text.empty()) << row.key << " column " << static_cast<int>(column);
            EXPECT_EQ(lineBreaks(text), lineBreaks(row.english))
                << row.key << " column " << static_cast<int>(column);
        }
    }
}

TEST(TextTable, FixedTextsStandAsTheGameNeedsThem) {
    const BUBBLE_TEXT* name = TextTable::find("TEXT_GAME_NAME");
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name->english, "BUBBLE\nKELVORA");

    const BUBBLE_TEXT* ge = TextTable::find("TEXT_GE");
    ASSERT_NE(ge, nullptr);
    EXPECT_STREQ(ge->english, "");
    EXPECT_STREQ(ge->chinese, "个");
    EXPECT_STREQ(ge->chineseTW, "个");
    EXPECT_STREQ(ge->korean, "");
    EXPECT_STREQ(ge->japanese, "");

    // Two keys share an English text; the lookup must still tell them apart.
    EXPECT_STREQ(TextTable::find("TEXT_QUIT_LEVEL_ASSURE")->key, "TEXT_QUIT_LEVEL_ASSURE");
    EXPECT_STREQ(TextTable::find("TEXT_HELP_HOLD")->english, "Hold to change\n shoot driections");
}

TEST(TextTable, FindIsExactAndCaseSensitive) {
    for (const char* key : {"", "TEXT_play", "TEXT_PLAY ", "TEXT", "TEXT_PLAYX"}) {
        EXPECT_EQ(TextTable::find(key), nullptr) << '"' << key << '"';
    }
    ASSERT_NE(TextTable::find("TEXT_PLAY"), nullptr);
    EXPECT_STREQ(TextTable::find("TEXT_PLAY")->english, "Play");
}

}  // namespace
