// The save in the data folder when something is wrong with it, through the real executable:
// a file that is no database, and a second game started on a folder another one holds.
#include <gtest/gtest.h>

#include <string>

#include "ExecutableFixture.h"
#include "app/SaveFolder.h"
#include "engine/storage/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

class SaveFolderExecutableTest : public blackbox::ExecutableFixture {
protected:
    // A run that starts level 1 at once: the start is saved.
    blackbox::Outcome startLevel() {
        return run({"--headless", "--frames", "5", "--level", "1", "--lang", "en"});
    }
    static std::size_t lines(const std::string& text, const std::string& part) {
        std::size_t count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos;
             at = text.find(part, at + 1))
            ++count;
        return count;
    }
};

TEST_F(SaveFolderExecutableTest, ADamagedSaveIsKeptAsideAndTheGameSavesIntoAFreshOne) {
    const std::string damaged = "these bytes were never a save\n" + std::string(2000, '#');
    fs::create_directories(dir_ / "data");
    std::ofstream(dir_ / "data" / "bubble.sqlite", std::ios::binary) << damaged;

    const blackbox::Outcome o = startLevel();
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(lines(o.err, "STORE:"), 1u) << o.err;
    EXPECT_EQ(lines(o.err, "kept it as"), 1u) << o.err;
    std::vector<fs::path> asides;
    for (const auto& entry : fs::directory_iterator(dir_ / "data")) {
        if (entry.path().filename().string().rfind("bubble.sqlite.damaged-", 0) == 0)
            asides.push_back(entry.path());
    }
    ASSERT_EQ(asides.size(), 1u);
    EXPECT_EQ(blackbox::slurp(asides[0]), damaged);
    // The fresh save holds this run's record, and the next run reads it without a word.
    EXPECT_TRUE(save().HasMember("levels"));
    const blackbox::Outcome next = startLevel();
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(lines(next.err, "STORE:"), 0u) << next.err;
}

TEST_F(SaveFolderExecutableTest, ASecondGameOnTheFolderSaysSoAndLeavesTheFirstsSaveAlone) {
    ASSERT_EQ(startLevel().exitCode, 0);
    const std::string firsts = stored("BUBBLE_DATA");
    ASSERT_FALSE(firsts.empty());
    {
        // The first game, running: it holds the folder.
        SaveFolder first;
        ASSERT_EQ(first.open((dir_ / "data").string()), SaveFolder::Opened::Saving);
        const blackbox::Outcome second = startLevel();
        EXPECT_EQ(second.exitCode, 0) << second.err;
        EXPECT_EQ(lines(second.err, "another game is running"), 1u) << second.err;
        EXPECT_EQ(engine::KeyValueStore::getInstance().getStringForKey("BUBBLE_DATA"), firsts);
        engine::KeyValueStore::getInstance().openInMemory();
    }
    EXPECT_EQ(stored("BUBBLE_DATA"), firsts);
    // Once the first game has ended, the next one saves again.
    const blackbox::Outcome later = startLevel();
    EXPECT_EQ(lines(later.err, "another game is running"), 0u) << later.err;
    EXPECT_NE(stored("BUBBLE_DATA"), firsts);
}

}  // namespace
