#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/LogCapture.h"
#include "engine/TempFolder.h"
#include "engine/resource/FileUtils.h"

using engine::KeyValueStore;
using harness::LogCapture;
using harness::TempFolder;

namespace {

// Keys and values that break naive quoting or string handling.
const std::vector<std::pair<std::string, std::string>> kAwkwardPairs = {
    {"BUBBLE_DATA", R"({"level":[{"star":3,"score":12000}],"coin":"5\"x"})"},
    {"it's", "O'Brien's \"quoted\" value"},
    {"x'); DROP TABLE kv; --", "'; DELETE FROM kv WHERE '1'='1"},
    {"%s %d ?1 :name", "?2"},
    {"", "empty key"},
    {std::string("zero\0byte", 9), std::string("a\0b", 3)},
    {"unicode", "\xE4\xB8\xAA \xED\x95\x9C"},
    {"empty value", ""},
};

TEST(KeyValueStoreTest, InMemoryStoreSetsGetsAndDeletes) {
    KeyValueStore store;
    EXPECT_FALSE(store.isFileBacked());
    EXPECT_EQ(store.getStringForKey("missing"), "");
    EXPECT_EQ(store.getStringForKey("missing", "fallback"), "fallback");
    for (const auto& [key, value] : kAwkwardPairs) store.setStringForKey(key, value);
    for (const auto& [key, value] : kAwkwardPairs) {
        EXPECT_EQ(store.getStringForKey(key, "unset"), value) << key;
    }
    store.setStringForKey("it's", "second");
    EXPECT_EQ(store.getStringForKey("it's"), "second");
    store.deleteValueForKey("it's");
    EXPECT_EQ(store.getStringForKey("it's", "gone"), "gone");
    store.openInMemory();
    EXPECT_EQ(store.getStringForKey("BUBBLE_DATA", "fresh"), "fresh");
}

TEST(KeyValueStoreTest, ValuesSurviveReopeningTheFile) {
    TempFolder folder;
    std::string path = folder.file("deeper/data/store.db");  // folders made on demand
    KeyValueStore store;
    ASSERT_TRUE(store.openFile(path));
    EXPECT_TRUE(store.isFileBacked());
    for (const auto& [key, value] : kAwkwardPairs) store.setStringForKey(key, value);
    store.setStringForKey("doomed", "x");
    store.setStringForKey("changed", "old");
    store.setStringForKey("changed", "new");
    store.deleteValueForKey("doomed");

    // The writer stays open: a second connection sees only what each set has already
    // committed, as after a crash that skipped the close.
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.openFile(path));
    for (const auto& [key, value] : kAwkwardPairs) {
        EXPECT_EQ(reopened.getStringForKey(key, "unset"), value) << key;
    }
    EXPECT_EQ(reopened.getStringForKey("changed"), "new");
    EXPECT_EQ(reopened.getStringForKey("doomed", "deleted"), "deleted");
    // The injection attempts above did not touch the table.
    EXPECT_EQ(reopened.getStringForKey("BUBBLE_DATA"), kAwkwardPairs[0].second);

    // And after a proper close the file still holds them.
    store.close();
    reopened.close();
    ASSERT_TRUE(reopened.openFile(path));
    EXPECT_EQ(reopened.getStringForKey("changed"), "new");
    EXPECT_EQ(reopened.getStringForKey("BUBBLE_DATA"), kAwkwardPairs[0].second);
}

TEST(KeyValueStoreTest, UnopenablePathsFallBackToMemoryAndKeepTheFile) {
    TempFolder folder;
    std::string notADatabase = folder.file("not-a-db.db");
    ASSERT_TRUE(
        engine::FileUtils::getInstance().writeStringToFile(std::string(4096, 'x'), notADatabase));
    std::string underAFile = notADatabase + "/child.db";

    for (const std::string& path : {folder.path(), notADatabase, underAFile}) {
        SCOPED_TRACE(path);
        KeyValueStore store;
        LogCapture logs;
        EXPECT_FALSE(store.openFile(path));
        EXPECT_EQ(logs.count("STORE:"), 1u);
        EXPECT_FALSE(store.isFileBacked());
        store.setStringForKey("k", "v");
        EXPECT_EQ(store.getStringForKey("k"), "v");
    }
    // A file we could not read as a store is never overwritten.
    EXPECT_EQ(engine::FileUtils::getInstance().getStringFromFile(notADatabase),
              std::string(4096, 'x'));
}

TEST(KeyValueStoreTest, SwitchingBackingsStartsEmptyAndCloseLeavesTheFileIntact) {
    TempFolder folder;
    std::string path = folder.file("store.db");
    KeyValueStore store;
    store.setStringForKey("memory only", "1");
    ASSERT_TRUE(store.openFile(path));
    EXPECT_EQ(store.getStringForKey("memory only", "absent"), "absent");
    store.setStringForKey("saved", "2");
    store.close();
    EXPECT_FALSE(store.isFileBacked());
    EXPECT_EQ(store.getStringForKey("saved", "absent"), "absent");
    ASSERT_TRUE(store.openFile(path));
    EXPECT_EQ(store.getStringForKey("saved"), "2");
}

}  // namespace
