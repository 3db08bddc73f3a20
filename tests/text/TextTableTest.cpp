/*
 * Pins the content and shape of the text table. Some tests walk the rows in order, checking unique
 * keys, the exact English texts and that translations match the English in line breaks and "{}"
 * places. Others go through find, checking a few fixed texts and that only an exact key matches.
 * The expected rows are a hand-kept copy of the table's keys and English column, so a change to
 * either in the table needs the same change here.
 */
#include "text/TextTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace {

// The translation checks visit just the columns listed here; a language added to the table must be
// added here too, or its texts go unchecked.
constexpr std::array<TextColumn, 5> kColumns = {TextColumn::English, TextColumn::Chinese,
                                                TextColumn::ChineseTW, TextColumn::Korean,
                                                TextColumn::Japanese};

long lineBreaks(std::string_view text) {
    return std::count(text.begin(), text.end(), '\n');
}

// Counts the "{}" markers: "Next life in {}" gives 1. The search resumes two characters on, past
// the marker just found; when that one ends the text, the next find starts at the end and returns
// npos, which stops the loop.
long places(std::string_view text) {
    long found = 0;
    for (std::size_t at = text.find("{}"); at != std::string_view::npos;
         at = text.find("{}", at + 2))
        ++found;
    return found;
}

TEST(TextTable, KeysAreUniqueAndStartAndEndWhereScreensExpect) {
    auto rows = TextTable::rows();
    ASSERT_EQ(rows.size(), TextTable::kRowCount);
    EXPECT_STREQ(rows.front().key, "TEXT_GAME_NAME");
    EXPECT_STREQ(rows.back().key, "TEXT_GE");
    std::set<std::string> keys;
    for (const BUBBLE_TEXT& row : rows) {
        // insert reports false in second when the key is already in the set. The set holds
        // std::string, so keys are compared by their characters and not by address.
        EXPECT_TRUE(keys.insert(row.key).second) << "duplicate key " << row.key;
    }
}

// The English column as the screens show it; the keys keep the spellings the screens use.
TEST(TextTable, RowsHoldTheKeysAndEnglishTextsInTheirOrder) {
    // Order counts: entry i is compared with row i, so a new row goes in at the same position here
    // as in the table. The spaces after some line breaks are part of the expected text.
    const std::pair<const char*, const char*> expected[] = {
        {"TEXT_GAME_NAME", "BUBBLE\nKELVORA"},
        {"TEXT_GAME_LOADING", "Loading"},
        {"TEXT_MENU", "Menu"},
        {"TEXT_MAIN_MENU", "Main Menu"},
        {"TEXT_COME_ON", "Come on"},
        {"TEXT_QUIT_GAME", "Quit Game"},
        {"TEXT_BACK_GAME", "Back to Game"},
        {"TEXT_QUIT_LEVEL", "Quit Level"},
        {"TEXT_QUIT_LEVEL_ASSURE", "Quit Level"},
        {"TEXT_QUIT_LEVEL_BAD_NEWS", "You will lose a life"},
        {"TEXT_LEVEL", "LEVEL"},
        {"TEXT_PLAY", "Play"},
        {"TEXT_BUY_NOW", "Buy Now"},
        {"TEXT_WIN", "Win"},
        {"TEXT_CONTACT", "Contact us"},
        {"TEXT_BUY_BOSTTER", "Buy Boosters"},
        {"TEXT_BUY_LIFE", "Heart"},
        {"TEXT_BUY_LIFE_DESCRIB", "Make Hearts Full"},
        {"TEXT_BUY_RAINBOW", "Rainbow Bubble"},
        {"TEXT_BUY_RAINBOW_DESCRIB", "any other color bubble"},
        {"TEXT_BUY_BUBBLEBOX", "Bubble Box"},
        {"TEXT_BUY_BUBBLEBOX_DESCRIB", "+5 Bubbles"},
        {"TEXT_BUY_3EXCHANGE", "Three Exchange"},
        {"TEXT_BUY_3EXCHANGE_DESCRIB", "exchange current with two \n other bubbles"},
        {"TEXT_LEVEL_COMPLTED", "Level Completed"},
        {"TEXT_SCORE", "Score"},
        {"TEXT_CONTINUE", "Continue"},
        {"TEXT_LEVEL_FAILED", "Level Failed"},
        {"TEXT_LEVEL_REYTRY", "Retry"},
        {"TEXT_SAVE_TITLE", "So Close"},
        {"TEXT_SAVE_REMIND1", "Save a life"},
        {"TEXT_SAVE_REMIND2", "+5 bubbles"},
        {"TEXT_HELP_TAP", "Tap screen to\n shoot bubbles"},
        {"TEXT_HELP_HOLD", "Hold to change\n shoot directions"},
        {"TEXT_HELP_AIM", "Get enough bones\nto win this level"},
        {"TEXT_HELP_EXCHANGE", "Tap this area to\n exchange bubble"},
        {"TEXT_HELP_RAINBOW", "Tap to use rainbow\n bubble"},
        {"TEXT_HELP_3EXCHANGE", "Tap to use\n3-Exchange bubble"},
        {"TEXT_HELP_ADDBUBBLE", "Tap to add more\n bubbles"},
        {"TEXT_HELP_ROTATE", "Bubbles rotate by\n shooting"},
        {"TEXT_NOT_SAVING",
         "The game is already open\nin another window.\nThis copy will not save."},
        {"TEXT_NOT_SAVING_PLAY", "Tap here to play without saving"},
        {"TEXT_PAUSED", "Paused"},
        {"TEXT_PAUSED_RESUME", "Tap here to play on"},
        {"TEXT_HELP_KEYS", "Keys"},
        {"TEXT_KEY_AIM", "Turn the aim"},
        {"TEXT_KEY_SHOOT", "Shoot"},
        {"TEXT_KEY_EXCHANGE", "Exchange bubbles"},
        {"TEXT_KEY_BOOSTERS", "Boosters, menu"},
        {"TEXT_KEY_MENU", "Menu, close"},
        {"TEXT_KEY_PAUSE", "Pause"},
        {"TEXT_KEY_FULLSCREEN", "Full screen"},
        {"TEXT_NOT_ENOUGH_COINS", "Not enough coins"},
        {"TEXT_NEXT_LIFE_IN", "Next life in {}"},
        {"TEXT_UNLOCKS_AT_LEVEL", "Unlocks at level {}"},
        {"TEXT_FIRST_PAGE", "This is the first page"},
        {"TEXT_LAST_PAGE", "This is the last page"},
        {"TEXT_CLEAR_ALL", "Clear all bubbles"},
        {"TEXT_GE", ""},
    };
    auto rows = TextTable::rows();
    // Stops the test on a size mismatch, since the loop below indexes both lists with one counter
    // and could read past the end of the expected one.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_STREQ(rows[i].key, expected[i].first) << "row " << i;
        EXPECT_STREQ(rows[i].english, expected[i].second) << "row " << i;
    }
}

// Every translation breaks its lines where the English does, so layouts sized for two lines
// never get one or three.
TEST(TextTable, EveryColumnIsWrittenAndBreaksLinesLikeTheEnglish) {
    for (const BUBBLE_TEXT& row : TextTable::rows()) {
        // This row is empty in some languages on purpose, so the check for non-empty text can't
        // apply to it. The string_view makes this a comparison of characters; two plain char
        // pointers would compare addresses.
        if (std::string_view(row.key) == "TEXT_GE") {
            continue;
        }
        for (TextColumn column : kColumns) {
            std::string_view text = TextTable::text(row, column);
            EXPECT_FALSE(text.empty()) << row.key << " column " << static_cast<int>(column);
            // The number of breaks is compared, not where they fall: TEXT_NOT_SAVING has two in
            // English, so each translation needs two as well.
            EXPECT_EQ(lineBreaks(text), lineBreaks(row.english))
                << row.key << " column " << static_cast<int>(column);
            // A text that names a number or a time has its one place for it in every language.
            EXPECT_EQ(places(text), places(row.english))
                << row.key << " column " << static_cast<int>(column);
        }
    }
}

TEST(TextTable, FixedTextsStandAsTheGameNeedsThem) {
    const BUBBLE_TEXT* name = TextTable::find("TEXT_GAME_NAME");
    // Fatal on null, because the next line dereferences the row.
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name->english, "BUBBLE\nKELVORA");

    const BUBBLE_TEXT* ge = TextTable::find("TEXT_GE");
    ASSERT_NE(ge, nullptr);
    // Only the two Chinese columns hold a text here, a counter character; the empty strings in the
    // others are the expected values and not gaps to fill.
    EXPECT_STREQ(ge->english, "");
    EXPECT_STREQ(ge->chinese, "个");
    EXPECT_STREQ(ge->chineseTW, "個");
    EXPECT_STREQ(ge->korean, "");
    EXPECT_STREQ(ge->japanese, "");

    // Two keys share an English text; the lookup must still tell them apart.
    EXPECT_STREQ(TextTable::find("TEXT_QUIT_LEVEL_ASSURE")->key, "TEXT_QUIT_LEVEL_ASSURE");
    EXPECT_STREQ(TextTable::find("TEXT_HELP_HOLD")->english, "Hold to change\n shoot directions");
}

TEST(TextTable, FindIsExactAndCaseSensitive) {
    // Each key misses in its own way: empty, wrong case, a trailing space, a mere prefix of real
    // keys, and a real key with one letter more. Comparing only up to the shorter length would
    // wrongly accept the last two.
    for (const char* key : {"", "TEXT_play", "TEXT_PLAY ", "TEXT", "TEXT_PLAYX"}) {
        EXPECT_EQ(TextTable::find(key), nullptr) << '"' << key << '"';
    }
    // The real key must still be found, otherwise a find that returned null for everything would
    // pass the loop above.
    ASSERT_NE(TextTable::find("TEXT_PLAY"), nullptr);
    EXPECT_STREQ(TextTable::find("TEXT_PLAY")->english, "Play");
}

}  // namespace
