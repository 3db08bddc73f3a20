// `--import-levels` on a disk that fills on the way: the whole import is one transaction of the
// save, so the save holds every level of it or none, as the message says.
#include "app/ImportCommand.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/DataCenter.h"
#include "engine/FaultyDisk.h"
#include "engine/LogCapture.h"
#include "engine/TempFolder.h"
#include "engine/device/Device.h"
#include "engine/storage/KeyValueStore.h"
#include "game/BoardRows.h"

namespace {

class ImportCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::KeyValueStore::getInstance().openInMemory();
        engine::Device::setDataDirectory(folder_.file("data"));
    }
    void TearDown() override {
        engine::KeyValueStore::getInstance().openInMemory();
        engine::Device::clearDataDirectory();
    }

    // Every level of the game, each 30 rows of the row rule.
    std::string writeDocument() const {
        std::string text = "{\"levels\":[";
        for (int id = 1; id <= DataCenter::LEVEL_COUNT; ++id) {
            text += (id > 1 ? ",{\"id\":" : "{\"id\":") + std::to_string(id) +
                    ",\"maxUseBubble\":40,\"maxScore\":1,\"winWay\":2,\"playType\":1,"
                    "\"bubbles\":[";
            for (int r = 0; r < 30; ++r) {
                text += r ? ",[" : "[";
                for (int c = 0; c < board_rows::rowWidth(r); ++c)
                    text += std::to_string(1 + (id + r + c) % 6) + (c < 9 + (r % 2 == 0) ? "," : "");
                text += "]";
            }
            text += "]}";
        }
        const std::string file = folder_.file("levels.json");
        std::ofstream(file) << text << "]}";
        return file;
    }

    struct Run {
        int exitCode = -1;
        std::string out;
        std::string err;
    };
    static std::string readBack(std::FILE* file) {
        std::rewind(file);
        std::string text;
        for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
        std::fclose(file);
        return text;
    }
    static Run import(const std::string& file) {
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        Run run;
        run.exitCode = ImportCommand::run(file, out, err);
        run.out = readBack(out);
        run.err = readBack(err);
        return run;
    }

    // How many edited copies the save file holds, read on a healthy disk.
    int storedCopies() const {
        engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
        EXPECT_TRUE(store.openFile(folder_.file("data/bubble.sqlite")));
        int copies = 0;
        for (const auto& [key, value] : store.entries())
            copies += key.rfind("LEVELCONFIG", 0) == 0 ? 1 : 0;
        store.openInMemory();
        return copies;
    }

    harness::TempFolder folder_;
};

TEST_F(ImportCommandTest, ADiskThatFillsDuringTheImportStoresEveryLevelOrNone) {
    const std::string file = writeDocument();
    harness::LogCapture quiet;  // the refused writes are logged
    // Room for the empty save and a little, for a part of the import, for nearly all of it.
    for (const long long room : {20'000LL, 200'000LL, 450'000LL, 650'000LL}) {
        SCOPED_TRACE(room);
        std::filesystem::remove_all(folder_.file("data"));
        Run run;
        {
            FaultyDisk disk;
            disk.fillAfter(room);
            run = import(file);
            engine::KeyValueStore::getInstance().openInMemory();
        }
        ASSERT_EQ(run.exitCode, 1) << run.out << run.err;
        EXPECT_NE(run.err.find("cannot be written now; nothing was stored"), std::string::npos)
            << run.err;
        EXPECT_EQ(storedCopies(), 0);
    }
    // With room enough the import is whole.
    std::filesystem::remove_all(folder_.file("data"));
    const Run whole = import(file);
    EXPECT_EQ(whole.exitCode, 0) << whole.err;
    EXPECT_NE(whole.out.find("480 levels taken, 0 refused"), std::string::npos) << whole.out;
    EXPECT_EQ(storedCopies(), DataCenter::LEVEL_COUNT);
    // The last room above took much of the import, not all of it.
    EXPECT_GT(std::filesystem::file_size(folder_.file("data/bubble.sqlite")), 650'000u);
}

}  // namespace
