// The save in the data folder when something is wrong with it, through the real executable:
// a file that is no database or a database of another shape, and a second game started on a
// folder another one holds.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "ExecutableFixture.h"
#include "app/SaveFolder.h"
#include "engine/core/Rect.h"
#include "engine/storage/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

class SaveFolderExecutableTest : public blackbox::ExecutableFixture {
protected:
    // A run that starts level 1 at once: the start is saved.
    blackbox::Outcome startLevel() {
        return run({"--headless", "--frames", "5", "--level", "1", "--lang", "en"});
    }
    // The data folder's files set aside as damaged.
    std::vector<fs::path> asides() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_ / "data")) {
            if (entry.path().filename().string().rfind("bubble.sqlite.damaged-", 0) == 0)
                found.push_back(entry.path());
        }
        return found;
    }
    // The plate's two texts lie inside its inner rim (the plate's picture, 420 x 120, has it 11
    // points in from the sides, 14 from the top and 16 from the bottom, stretched with the plate).
    static void expectTextsInsideTheirPlate(const rapidjson::Value& dump) {
        const rapidjson::Value* plate = findIn(dump, "Panel_paused");
        ASSERT_NE(plate, nullptr);
        const auto box = [](const rapidjson::Value& n) {
            const float w = n["width"].GetFloat(), h = n["height"].GetFloat();
            return engine::Rect(n["x"].GetFloat() - w / 2, n["y"].GetFloat() - h / 2, w, h);
        };
        const engine::Rect outer = box(*plate);
        const float w = outer.size.width, h = outer.size.height;
        const engine::Rect inner(outer.getMinX() + w * 11 / 420, outer.getMinY() + h * 16 / 120,
                                 w * 398 / 420, h * 90 / 120);
        for (const char* name : {"Text_paused", "Text_resume"}) {
            SCOPED_TRACE(name);
            const rapidjson::Value* text = findIn(*plate, name);
            ASSERT_NE(text, nullptr);
            const engine::Rect r = box(*text);
            EXPECT_GE(r.getMinX(), inner.getMinX());
            EXPECT_LE(r.getMaxX(), inner.getMaxX());
            EXPECT_GE(r.getMinY(), inner.getMinY()) << "the text reaches the plate's lower rim";
            EXPECT_LE(r.getMaxY(), inner.getMaxY());
        }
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
    const std::vector<fs::path> aside = asides();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(blackbox::slurp(aside[0]), damaged);
    // The fresh save holds this run's record, and the next run reads it without a word.
    EXPECT_TRUE(save().HasMember("levels"));
    const blackbox::Outcome next = startLevel();
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(lines(next.err, "STORE:"), 0u) << next.err;
}

// A database whose table is not the store's own shape would refuse every save (or hide the
// record): it is set aside as a damaged file, and a fresh store keeps this run's record.
TEST_F(SaveFolderExecutableTest, ASaveTableOfAnotherShapeIsSetAsideAndAFreshOneSaves) {
    const std::string record = R"({"currentLevel":4,"coinNum":17,"lifeNum":5})";
    const struct {
        const char* what;
        std::string sql;
    } shapes[] = {
        {"no primary key", "CREATE TABLE kv(key TEXT, value TEXT)"},
        {"another constraint",
         "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT CHECK(length(value) < 2000))"},
        {"another column", "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT, seen INTEGER)"},
        {"a view", "CREATE TABLE held(key TEXT PRIMARY KEY, value TEXT); "
                   "CREATE VIEW kv AS SELECT key, value FROM held"},
        {"a trigger", "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT); CREATE TRIGGER "
                      "keep BEFORE UPDATE ON kv BEGIN SELECT RAISE(IGNORE); END"},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.what);
        fs::remove_all(dir_ / "data");
        fs::create_directories(dir_ / "data");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir_ / "data" / "bubble.sqlite").c_str(), &db), SQLITE_OK);
        const std::string table = shape.sql.find("VIEW") != std::string::npos ? "held" : "kv";
        const std::string fill = shape.sql + "; INSERT INTO " + table +
                                 "(key, value) VALUES('BUBBLE_DATA', '" + record + "')";
        ASSERT_EQ(sqlite3_exec(db, fill.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
        const std::string crafted = blackbox::slurp(dir_ / "data" / "bubble.sqlite");

        const blackbox::Outcome o = startLevel();
        ASSERT_EQ(o.exitCode, 0) << o.err;
        EXPECT_EQ(lines(o.err, "its schema is not the save's"), 1u) << o.err;
        const std::vector<fs::path> aside = asides();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(blackbox::slurp(aside[0]), crafted);
        // This run's start is kept (a fresh record: the set-aside one is not read), and the
        // next run reads it without a word.
        const rapidjson::Document saved = save();
        EXPECT_TRUE(saved.HasMember("levels")) << stored("BUBBLE_DATA");
        const blackbox::Outcome next = startLevel();
        EXPECT_EQ(lines(next.err, "STORE:"), 0u) << next.err;
        EXPECT_EQ(asides().size(), 1u);
    }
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

// For runs in a window under Xvfb: the display client libraries leave allocations behind
// under the leak checker that are not ours.
std::string windowUnderXvfb() {
    const char* asan = std::getenv("ASAN_OPTIONS");
    return "env -u SDL_VIDEODRIVER " +
           blackbox::quoted("ASAN_OPTIONS=" + std::string(asan ? asan : "") + ":detect_leaks=0") +
           " xvfb-run -a -s '-screen 0 1280x1400x24'";
}

bool haveXvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

// A second copy where the running game cannot come to the front (it runs headless, or the
// copy is headless itself) plays on, and its title says in the player's language, before
// play starts, that it will not save (the test above shows it writes nothing).
TEST_F(SaveFolderExecutableTest, ASecondCopyThatCannotBringTheFirstForwardSaysItWillNotSave) {
    const pid_t first = start({"--headless", "--data-dir", "data", "--frames", "100000000"},
                              "first.txt");
    ASSERT_GT(first, 0);
    ASSERT_TRUE(within([&] { return fs::exists(dir_ / "data" / "bubble.front"); }))
        << blackbox::slurp(dir_ / "first.txt");
    const struct {
        std::string prefix;
        const char* lang;
        const char* text;
        const char* said;
    } copies[] = {
        {"", "en", "The game is already open\\nin another window.\\nThis copy will not save.",
         "this one starts from its save and saves nothing"},
        {"", "ko", "게임이 이미 다른 창에서", "saves nothing"},
        {"window", "ja", "ゲームはすでに別のウィンドウで",
         "cannot come to the front here (it has no window)"},
    };
    for (const auto& copy : copies) {
        SCOPED_TRACE(copy.lang);
        const bool window = !copy.prefix.empty();
        if (window && !haveXvfb())
            continue;
        std::vector<std::string> args = {"--frames", "30", "--lang", copy.lang, "--dump",
                                         "30:second.json"};
        if (!window)
            args.insert(args.begin(), "--headless");
        const blackbox::Outcome o = run(args, window ? windowUnderXvfb() : "");
        EXPECT_EQ(o.exitCode, 0) << o.err;
        EXPECT_NE(o.err.find(copy.said), std::string::npos) << o.err;
        const std::string dump = blackbox::slurp(dir_ / "second.json");
        EXPECT_NE(dump.find("\"name\": \"NotSavingLayer\""), std::string::npos);
        EXPECT_NE(dump.find(copy.text), std::string::npos) << dump.substr(0, 300);
        expectTextsInsideTheirPlate(this->dump("second.json"));
    }
    kill(first, SIGTERM);
    EXPECT_NE(waitFor(first), -1);
    // With the first game gone the next one saves and shows no such word.
    const blackbox::Outcome alone = run({"--headless", "--frames", "30", "--dump", "30:alone.json"});
    EXPECT_EQ(alone.exitCode, 0) << alone.err;
    EXPECT_EQ(blackbox::slurp(dir_ / "alone.json").find("NotSavingLayer"), std::string::npos);
}

// The desktop's way: a second window of the game on the same display brings the running
// game's window to the front and ends at once, writing nothing.
TEST_F(SaveFolderExecutableTest, ASecondWindowBringsTheRunningGameForwardAndEnds) {
    if (!haveXvfb())
        GTEST_SKIP() << "xvfb-run is not installed";
    const std::string game = blackbox::quoted(binary_.string());
    std::ofstream(dir_ / "two.sh")
        << game << " --data-dir data --frames 100000 2>first.txt &\n"
        << "first=$!\n"
        << "for i in $(seq 1000); do [ -S data/bubble.front ] && break; sleep 0.05; done\n"
        << game << " --data-dir data --frames 600 --dump 600:second.json 2>second.txt\n"
        << "echo $? >second.code\n"
        << "kill $first; wait $first\n";
    const int status =
        std::system(("cd " + blackbox::quoted(dir_.string()) + " && " + windowUnderXvfb() +
                     " sh two.sh >/dev/null 2>&1")
                        .c_str());
    ASSERT_EQ(status, 0);
    EXPECT_EQ(blackbox::slurp(dir_ / "second.code"), "0\n");
    EXPECT_NE(blackbox::slurp(dir_ / "second.txt").find("its window is in front"),
              std::string::npos)
        << blackbox::slurp(dir_ / "second.txt");
    EXPECT_FALSE(fs::exists(dir_ / "second.json")) << "the second copy played";
    EXPECT_NE(blackbox::slurp(dir_ / "first.txt").find("brought it to the front"),
              std::string::npos)
        << blackbox::slurp(dir_ / "first.txt");
    EXPECT_EQ(blackbox::slurp(dir_ / "second.txt").find("APP:"), std::string::npos)
        << "the second copy opened the save";
}

}  // namespace
