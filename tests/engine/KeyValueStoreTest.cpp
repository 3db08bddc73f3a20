/*
 * Checks that the key-value store gives back what was set, in memory and in an SQLite file, and
 * what it does when the file cannot be used. A write goes to the file at once; when the file
 * refuses it, the value waits in memory until a flush succeeds. The tests look at the file through
 * a second store, because the writing store would answer from its waiting values. A simulated disk
 * fault, a damaged file and a lock held by another connection supply the failures, and captured
 * log lines show how often the store speaks up.
 */
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>

#include "engine/FaultyDisk.h"
#include "engine/LogCapture.h"
#include "engine/TempFolder.h"
#include "engine/device/Device.h"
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

// A newly made store already works in memory, without an open call.
TEST(KeyValueStoreTest, InMemoryStoreSetsGetsAndDeletes) {
    KeyValueStore store;
    EXPECT_FALSE(store.isFileBacked());
    EXPECT_EQ(store.getStringForKey("missing"), "");
    EXPECT_EQ(store.getStringForKey("missing", "fallback"), "fallback");
    // Sets the whole list before reading it back, so a key that overwrote or removed another would
    // show up.
    for (const auto& [key, value] : kAwkwardPairs) store.setStringForKey(key, value);
    for (const auto& [key, value] : kAwkwardPairs) {
        EXPECT_EQ(store.getStringForKey(key, "unset"), value) << key;
    }
    store.setStringForKey("it's", "second");
    EXPECT_EQ(store.getStringForKey("it's"), "second");
    store.deleteValueForKey("it's");
    EXPECT_EQ(store.getStringForKey("it's", "gone"), "gone");
    EXPECT_EQ(store.getCommittedWrites(), 0u) << "nothing reaches a file in memory";
    // Opening in memory again starts from an empty store, so the earlier value gives way to the
    // fallback.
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
    // An overwrite and a delete must reach the file too, not just first-time sets.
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
    // Both connections are closed before the file is opened again, so the values read next come
    // from the file itself.
    reopened.close();
    ASSERT_TRUE(reopened.openFile(path));
    EXPECT_EQ(reopened.getStringForKey("changed"), "new");
    EXPECT_EQ(reopened.getStringForKey("BUBBLE_DATA"), kAwkwardPairs[0].second);
}

TEST(KeyValueStoreTest, UnopenablePathsFallBackToMemory) {
    TempFolder folder;
    std::string aFile = folder.file("plain.txt");
    ASSERT_TRUE(engine::FileUtils::getInstance().writeStringToFile("text", aFile));
    std::string underAFile = aFile + "/child.db";

    // Neither path can become a database file: one is a folder, the other lies beneath a plain
    // file.
    for (const std::string& path : {folder.path(), underAFile}) {
        SCOPED_TRACE(path);
        KeyValueStore store;
        LogCapture logs;
        // The open reports failure, yet the store stays usable in memory, as the set and get below
        // show.
        EXPECT_FALSE(store.openFile(path));
        EXPECT_EQ(logs.count("STORE:"), 1u);
        EXPECT_FALSE(store.isFileBacked());
        store.setStringForKey("k", "v");
        EXPECT_EQ(store.getStringForKey("k"), "v");
    }
    // The failed open must leave the plain file in the way as it was.
    EXPECT_EQ(engine::FileUtils::getInstance().getStringFromFile(aFile), "text");
}

// A file that is no store, or a damaged one: kept beside it under a name that says when, and
// a fresh store takes its place and saves on.
TEST(KeyValueStoreTest, DamagedFileIsKeptAsideAndAFreshStoreSavesOn) {
    // The length is given because the header's sixteenth byte is a zero, where a plain C string
    // would end.
    const std::string header("SQLite format 3\0", 16);
    // Both contents are 4096 bytes long, the second made of 16 header bytes and 4080 others. The
    // first fails at the header, while the second gets past it and has to be found out later.
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"text", std::string(4096, 'x')},
        {"a store's header over garbage", header + std::string(4080, '\xff')},
    };
    TempFolder folder;
    const std::string path = folder.file("store.db");
    engine::Device::setClockOverride(1'700'000'000);  // 2023-11-14 22:13:20 UTC
    // The clock stands still, so both damaged files get the same time in their names. The first
    // name is taken by the second round, which therefore adds "-2".
    std::vector<std::string> asides = {path + ".damaged-20231114-221320",
                                       path + ".damaged-20231114-221320-2"};
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(damaged[i].first);
        // In the second round this overwrites the healthy store left by the first, whose
        // connections are closed by then.
        ASSERT_TRUE(engine::FileUtils::getInstance().writeStringToFile(damaged[i].second, path));
        LogCapture logs;
        KeyValueStore store;
        EXPECT_TRUE(store.openFile(path));
        ASSERT_EQ(logs.lines().size(), 1u);
        EXPECT_NE(logs.lines()[0].find(asides[i]), std::string::npos) << logs.lines()[0];
        // The file set aside must match the damaged one byte for byte, so nothing that might be
        // recovered is lost.
        EXPECT_EQ(engine::FileUtils::getInstance().getStringFromFile(asides[i]), damaged[i].second);
        store.setStringForKey("k", "v");
        EXPECT_EQ(logs.lines().size(), 1u) << "saving goes on without a word";
        store.close();
        KeyValueStore reopened;
        ASSERT_TRUE(reopened.openFile(path));
        EXPECT_EQ(reopened.getStringForKey("k"), "v");
    }
    // The override is static and would outlast this test, which has no fixture to clear it.
    engine::Device::clearClockOverride();
}

TEST(KeyValueStoreTest, SwitchingBackingsStartsEmptyAndCloseLeavesTheFileIntact) {
    TempFolder folder;
    std::string path = folder.file("store.db");
    KeyValueStore store;
    store.setStringForKey("memory only", "1");
    ASSERT_TRUE(store.openFile(path));
    // Opening a file does not carry over what was set in memory.
    EXPECT_EQ(store.getStringForKey("memory only", "absent"), "absent");
    store.setStringForKey("saved", "2");
    store.close();
    // After close the store is back in memory and empty; the saved value returns once the file is
    // opened again.
    EXPECT_FALSE(store.isFileBacked());
    EXPECT_EQ(store.getStringForKey("saved", "absent"), "absent");
    ASSERT_TRUE(store.openFile(path));
    EXPECT_EQ(store.getStringForKey("saved"), "2");
}

// What the file holds, read as the next start would.
std::string onDisk(const std::string& path, const std::string& key) {
    KeyValueStore reader;
    reader.openSnapshot(path);
    return reader.getStringForKey(key, "absent");
}

// The disk turns read-only or full while the game runs: the values stay, the trouble is said
// once, the file keeps what it had, and everything reaches it once the disk takes it again.
TEST(KeyValueStoreTest, RefusedWritesWaitInMemoryAndReachTheFileOnceItTakesThem) {
    for (const auto fault : {FaultyDisk::Fault::ReadOnly, FaultyDisk::Fault::Full}) {
        SCOPED_TRACE(fault == FaultyDisk::Fault::Full ? "full" : "read-only");
        TempFolder folder;
        const std::string path = folder.file("store.db");
        // Declared before the store, so the store is destroyed first, while the simulated disk
        // still exists.
        FaultyDisk disk;
        KeyValueStore store;
        ASSERT_TRUE(store.openFile(path));
        store.setStringForKey("record", "one");
        store.setStringForKey("doomed", "x");
        // The count of commits moves with what reached the file, not with what was set.
        const unsigned long committed = store.getCommittedWrites();

        LogCapture logs;
        // The fault begins after the open and two good writes, so the file has older values to
        // keep.
        disk.setFault(fault);
        store.setStringForKey("record", "two");
        store.deleteValueForKey("doomed");
        store.setStringForKey("new", "three");
        // The flush tries again and fails too. Three refused changes and this attempt together
        // give one log line.
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(logs.count("STORE: cannot save"), 1u);
        EXPECT_EQ(logs.lines().size(), 1u);
        EXPECT_TRUE(store.hasPendingWrites());
        EXPECT_EQ(store.getStringForKey("record"), "two");
        EXPECT_EQ(store.getStringForKey("doomed", "gone"), "gone");
        // The file still has the old record while the store already answers with the new one.
        EXPECT_EQ(onDisk(path, "record"), "one");
        EXPECT_EQ(onDisk(path, "new"), "absent");
        EXPECT_EQ(store.getCommittedWrites(), committed);

        disk.setFault(FaultyDisk::Fault::None);
        EXPECT_TRUE(store.flush());
        // The changed record, the deletion and the new key go to the file together, so the count
        // rises by one and not by three.
        EXPECT_EQ(store.getCommittedWrites(), committed + 1);
        EXPECT_EQ(logs.count("STORE: saving to"), 1u);
        EXPECT_FALSE(store.hasPendingWrites());
        EXPECT_EQ(onDisk(path, "record"), "two");
        // A deletion waits like a set does; if it were forgotten, the old value would come back at
        // the next start.
        EXPECT_EQ(onDisk(path, "doomed"), "absent");
        EXPECT_EQ(onDisk(path, "new"), "three");
    }
}

TEST(KeyValueStoreTest, AFolderThatTakesNoFileYetGetsItOnceItDoes) {
    TempFolder folder;
    const std::string path = folder.file("store.db");
    FaultyDisk disk;
    disk.setFault(FaultyDisk::Fault::ReadOnly);
    LogCapture logs;
    KeyValueStore store;
    // Unlike a path that can never hold a file, a refusing disk still counts as file-backed: the
    // open succeeds and the store waits for the disk.
    EXPECT_TRUE(store.openFile(path));
    EXPECT_TRUE(store.isFileBacked());
    store.setStringForKey("record", "one");
    EXPECT_EQ(store.getStringForKey("record"), "one");
    EXPECT_EQ(logs.count("STORE: cannot make"), 1u);
    EXPECT_EQ(logs.lines().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(path));

    disk.setFault(FaultyDisk::Fault::None);
    // The flush makes the file that could not be made at the open, then writes the waiting value
    // into it.
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(onDisk(path, "record"), "one");
}

// Another program holds the file's write lock: the same as a refusing disk, until it lets go.
TEST(KeyValueStoreTest, ALockedFileTakesTheWritesOnceTheLockIsGone) {
    TempFolder folder;
    const std::string path = folder.file("store.db");
    KeyValueStore store;
    ASSERT_TRUE(store.openFile(path));
    store.setStringForKey("record", "one");

    // A plain SQLite connection plays the other program, so the lock is a real one and not a
    // simulated fault.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // An exclusive transaction keeps other connections from writing until it ends.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture logs;
    store.setStringForKey("record", "two");
    // A second refused write to the same key replaces the waiting value and adds no log line.
    store.setStringForKey("record", "three");
    EXPECT_EQ(logs.count("STORE: cannot save"), 1u);
    EXPECT_EQ(logs.lines().size(), 1u);
    EXPECT_EQ(store.getStringForKey("record"), "three");
    // The transaction changed nothing, so committing it merely gives up the lock.
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    // The store is asked to flush once the lock is gone, and the later of the two waiting values,
    // "three", is the one that reaches the file.
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(onDisk(path, "record"), "three");
}

}  // namespace
