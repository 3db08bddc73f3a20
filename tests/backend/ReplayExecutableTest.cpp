// Sessions recorded with the real executable (--record) and played back (--replay): level 1
// with scripted shots, headless and in a window under Xvfb, replayed headless to the same
// save, analytics and picture; damaged and cut recordings refused; the player's own data
// folder left alone.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "ExecutableFixture.h"
#include "engine/storage/KeyValueStore.h"

namespace {

using blackbox::Outcome;
using blackbox::quoted;
using blackbox::slurp;
namespace fs = std::filesystem;

class ReplayExecutableTest : public blackbox::ExecutableFixture {
protected:
    // Progress to start from (so that a replay that started afresh would show), and four
    // shots at level 1: two taps, a press held and moved, and the aim turned by a held key
    // and shot with space.
    void SetUp() override {
        ExecutableFixture::SetUp();
        storeKey("BUBBLE_DATA", R"({"currentLevel":4,"coinNum":17,"lifeNum":5})");
        std::ofstream(dir_ / "shots.txt") << "30 tap 200 600\n"
                                          << "110 tap 450 650\n"
                                          << "190 began 300 500\n200 moved 150 640\n"
                                          << "212 ended 150 640\n"
                                          << "250 keydown left\n262 keyup left\n"
                                          << "270 key space\n";
    }

    // Every value of the store a run left in `folder`.
    static std::map<std::string, std::string> storeOf(const fs::path& folder) {
        engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
        EXPECT_TRUE(store.openFile((folder / "bubble.sqlite").string())) << folder;
        std::map<std::string, std::string> values = store.entries();
        store.openInMemory();
        return values;
    }
    // The analytics lines a run left in `folder`, their times taken out.
    static std::string analyticsOf(const fs::path& folder) {
        const std::string text = slurp(folder / "analytics.jsonl");
        const std::string key = "\"time\":";
        std::string out;
        std::size_t from = 0;
        // Each "time":<integer>, goes; anything else stays as it is.
        for (std::size_t at; (at = text.find(key, from)) != std::string::npos;) {
            std::size_t end = at + key.size();
            if (end < text.size() && text[end] == '-')
                ++end;
            const std::size_t digits = end;
            while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
                ++end;
            const bool isTime = end > digits && end < text.size() && text[end] == ',';
            out.append(text, from, isTime ? at - from : end - from);
            from = isTime ? end + 1 : end;
        }
        out.append(text, from, std::string::npos);
        return out;
    }
    // The different time steps a recording gives.
    std::set<std::string> stepsOf(const std::string& recording) {
        std::set<std::string> steps;
        std::istringstream lines(slurp(dir_ / recording));
        for (std::string line; std::getline(lines, line);) {
            const std::size_t at = line.find(" step ");
            if (at != std::string::npos)
                steps.insert(line.substr(at + 6, line.find(' ', at + 6) - at - 6));
        }
        return steps;
    }
    // The session ended as the replay ended: same store, same analytics.
    void expectSameEnd(const fs::path& replayed) {
        const auto recorded = storeOf(dir_ / "data");
        EXPECT_EQ(storeOf(replayed), recorded);
        ASSERT_TRUE(recorded.count("BUBBLE_DATA"));
        // A window's late frames step further, so a slow machine may already have paid the
        // win's coins by the end: the unlocked level tells the stored start apart.
        EXPECT_NE(recorded.at("BUBBLE_DATA").find(R"("currentLevel":4,)"), std::string::npos)
            << "the session started from the stored progress: " << recorded.at("BUBBLE_DATA");
        EXPECT_NE(recorded.at("BUBBLE_DATA").find(R"("levelID":1,"playTimes":1)"),
                  std::string::npos)
            << "the session played level 1: " << recorded.at("BUBBLE_DATA");
        const std::string analytics = analyticsOf(dir_ / "data");
        EXPECT_NE(analytics.find(R"("call":"startLevel")"), std::string::npos) << analytics;
        EXPECT_EQ(analyticsOf(replayed), analytics);
    }
};

TEST_F(ReplayExecutableTest, AHeadlessSessionReplaysToTheSameSaveAnalyticsAndPicture) {
    const Outcome recorded =
        run({"--headless", "--seed", "7", "--level", "1", "--input", "shots.txt", "--frames",
             "330", "--record", "session.txt", "--screenshot", "330:recorded.png"});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const std::string session = slurp(dir_ / "session.txt");
    EXPECT_NE(session.find("\nseed 7\n"), std::string::npos) << session;
    EXPECT_NE(session.find("\noptions --level 1\n"), std::string::npos) << session;
    EXPECT_NE(session.find("\n31 ended 200 600\n"), std::string::npos) << session;
    EXPECT_NE(session.find("\n250 keydown left\n"), std::string::npos) << session;
    EXPECT_LT(session.size(), 1000u) << "a headless session writes its input only";

    const Outcome replayed = run({"--headless", "--replay", "session.txt", "--screenshot",
                                  "330:replayed.png"},
                                 "", false);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    const Outcome again = run({"--headless", "--replay", "session.txt", "--data-dir", "replay",
                               "--screenshot", "330:again.png"},
                              "", false);
    ASSERT_EQ(again.exitCode, 0) << again.err;
    expectSameEnd(dir_ / "replay");
    const std::string picture = slurp(dir_ / "recorded.png");
    ASSERT_FALSE(picture.empty());
    EXPECT_TRUE(slurp(dir_ / "replayed.png") == picture) << "the last frames differ";
    EXPECT_TRUE(slurp(dir_ / "again.png") == picture) << "the last frames differ";

    // The shooter bubbles come from the recorded seed: with another one the end looks otherwise.
    std::string reseeded = session;
    reseeded.replace(reseeded.find("\nseed 7\n"), 8, "\nseed 8\n");
    std::ofstream(dir_ / "reseeded.txt") << reseeded;
    const Outcome other = run({"--headless", "--replay", "reseeded.txt", "--data-dir", "other",
                               "--screenshot", "330:other.png"},
                              "", false);
    ASSERT_EQ(other.exitCode, 0) << other.err;
    EXPECT_FALSE(slurp(dir_ / "other.png") == picture);
}

TEST_F(ReplayExecutableTest, AWindowSessionWithVaryingFrameTimesReplaysHeadlessToTheSameState) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a real-time window session; the normal build runs it, the headless "
                    "replay and the recorder run under the sanitizers in the other tests";
#endif
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    // The suite runs with the dummy video driver; the window needs the X server.
    const Outcome recorded =
        run({"--level", "1", "--input", "shots.txt", "--frames", "280", "--record",
             "window.txt", "--dump", "280:window.json"},
            "env -u SDL_VIDEODRIVER xvfb-run -a -s '-screen 0 1280x1400x24'");
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    ASSERT_EQ(recorded.err.find("no window could be opened"), std::string::npos) << recorded.err;
    // Frames of a real window come when they come: the first at once, later ones late.
    EXPECT_GE(stepsOf("window.txt").size(), 2u) << slurp(dir_ / "window.txt");

    const Outcome replayed = run({"--headless", "--replay", "window.txt", "--data-dir", "replay",
                                  "--dump", "280:replayed.json"},
                                 "", false);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    expectSameEnd(dir_ / "replay");
    const std::string tree = slurp(dir_ / "window.json");
    ASSERT_FALSE(tree.empty());
    EXPECT_EQ(slurp(dir_ / "replayed.json"), tree);
}

TEST_F(ReplayExecutableTest, DamagedOrCutRecordingsAreRefusedAndThePlayersFolderIsLeftAlone) {
    std::ofstream(dir_ / "tap.txt") << "30 tap 200 600\n";
    const Outcome recorded = run({"--headless", "--level", "1", "--input", "tap.txt",
                                  "--frames", "40", "--record", "session.txt"});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const std::string session = slurp(dir_ / "session.txt");
    ASSERT_EQ(session.substr(session.size() - 7), "end 40\n") << session;
    const int lines = static_cast<int>(std::count(session.begin(), session.end(), '\n'));

    // The player's own folder (where a run without --data-dir keeps its save) and the place
    // for temporary folders, both watched.
    fs::create_directories(dir_ / "home" / "bubble");
    fs::copy_file(dir_ / "data" / "bubble.sqlite", dir_ / "home" / "bubble" / "bubble.sqlite");
    fs::create_directories(dir_ / "tmp");
    const std::string own = slurp(dir_ / "home" / "bubble" / "bubble.sqlite");
    const auto changed = fs::last_write_time(dir_ / "home" / "bubble" / "bubble.sqlite");
    const std::string env = "env XDG_DATA_HOME=" + quoted((dir_ / "home").string()) +
                            " TMPDIR=" + quoted((dir_ / "tmp").string());

    std::string damaged = session;
    damaged.replace(damaged.find("30 began"), 8, "30 begun");
    std::ofstream(dir_ / "damaged.txt") << damaged;
    std::string badStart = session;
    badStart.replace(badStart.find("\noptions --level 1\n"), 19, "\noptions --level 0\n");
    std::ofstream(dir_ / "start.txt") << badStart;
    std::ofstream(dir_ / "cut.txt") << session.substr(0, session.size() - 7);
    std::ofstream(dir_ / "broken.txt") << session.substr(0, session.size() - 11);
    const int damagedLine = static_cast<int>(
        std::count(session.begin(), session.begin() + session.find("30 began"), '\n') + 1);
    const struct {
        const char* file;
        std::string message;
    } refused[] = {
        {"damaged.txt", "damaged.txt:" + std::to_string(damagedLine) + ": unknown item 'begun'"},
        {"start.txt", "start.txt:7: --level expects a level number"},
        {"cut.txt", "cut.txt:" + std::to_string(lines - 1) +
                        ": the recording stops without its end line (it is cut short)"},
        {"broken.txt", "broken.txt:" + std::to_string(lines - 1) + ": the line is cut off"},
        {"missing.txt", "cannot read the recording 'missing.txt'"},
    };
    for (const auto& c : refused) {
        const Outcome o = run({"--headless", "--replay", c.file}, env, false);
        EXPECT_EQ(o.exitCode, 2) << c.file;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    }
    // A whole one plays in a temporary folder, gone when it ends.
    const Outcome whole = run({"--headless", "--replay", "session.txt"}, env, false);
    EXPECT_EQ(whole.exitCode, 0) << whole.err;
    EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));
    // A folder with a save in it is not written over.
    const Outcome overwrite =
        run({"--headless", "--replay", "session.txt", "--data-dir", "home/bubble"}, env, false);
    EXPECT_EQ(overwrite.exitCode, 2);
    EXPECT_NE(overwrite.err.find("--replay would overwrite the save in 'home/bubble'"),
              std::string::npos)
        << overwrite.err;

    EXPECT_EQ(slurp(dir_ / "home" / "bubble" / "bubble.sqlite"), own);
    EXPECT_EQ(fs::last_write_time(dir_ / "home" / "bubble" / "bubble.sqlite"), changed);
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir_ / "home"))
        files.insert(entry.path().filename().string());
    EXPECT_EQ(files, (std::set<std::string>{"bubble", "bubble.sqlite"}));
}

// A recording that cannot be made is no session silently lost: refused before the run when the
// file cannot be created, the run's exit code 1 when the disk refuses it on the way.
TEST_F(ReplayExecutableTest, ARecordingThatCannotBeWrittenIsSaid) {
    const Outcome nowhere =
        run({"--headless", "--frames", "5", "--record", "no-such-folder/session.txt"});
    EXPECT_EQ(nowhere.exitCode, 2);
    EXPECT_NE(nowhere.err.find("cannot write the recording 'no-such-folder/session.txt'"),
              std::string::npos)
        << nowhere.err;
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full to refuse the writes";
    const Outcome full = run({"--headless", "--frames", "5", "--record", "/dev/full"});
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_NE(full.err.find("RECORD: writing the recording /dev/full failed"), std::string::npos)
        << full.err;
}

}  // namespace

// --record never takes the save's own files, however the path names them, nor a file that
// holds something else; it refuses before the game starts, and the save stays as it was.
TEST_F(ReplayExecutableTest, ARecordingNeverWritesOverTheSaveOrAnotherFile) {
    const Outcome first = run({"--headless", "--frames", "5", "--level", "1"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::string save = slurp(dir_ / "data" / "bubble.sqlite");
    const std::string record = stored("BUBBLE_DATA");
    ASSERT_FALSE(record.empty());
    const std::string analytics = slurp(dir_ / "data" / "analytics.jsonl");
    std::ofstream(dir_ / "notes.txt") << "a player's own notes\n";
    fs::create_symlink(dir_ / "data" / "bubble.sqlite", dir_ / "link.sqlite");
    const struct {
        const char* path;
        const char* message;
    } refused[] = {
        {"data/bubble.sqlite", "--record would write over the save's file 'data/bubble.sqlite'"},
        {"./data/../data/bubble.sqlite", "write over the save's file"},
        {"link.sqlite", "write over the save's file"},
        {"data/bubble.sqlite-journal", "write over the save's file"},
        {"data/bubble.lock", "write over the save's file"},
        {"notes.txt", "--record would write over 'notes.txt', which is not a recording"},
        {"shots.txt", "which is not a recording"},
        {"data/analytics.jsonl", "which is not a recording"},
    };
    for (const auto& c : refused) {
        const Outcome o = run({"--headless", "--frames", "5", "--level", "1", "--record", c.path});
        EXPECT_EQ(o.exitCode, 2) << c.path << "\n" << o.err;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << c.path << "\n" << o.err;
    }
    EXPECT_EQ(slurp(dir_ / "data" / "bubble.sqlite"), save);
    EXPECT_EQ(stored("BUBBLE_DATA"), record);
    EXPECT_EQ(slurp(dir_ / "notes.txt"), "a player's own notes\n");
    EXPECT_EQ(slurp(dir_ / "data" / "analytics.jsonl"), analytics) << "a refused run started";
    EXPECT_FALSE(fs::exists(dir_ / "data" / "bubble.sqlite-journal"));

    // A recording is recorded over, and an empty file is taken.
    std::ofstream(dir_ / "empty.txt").close();
    for (const char* path : {"session.txt", "session.txt", "empty.txt"}) {
        const Outcome o = run({"--headless", "--frames", "5", "--record", path});
        EXPECT_EQ(o.exitCode, 0) << path << "\n" << o.err;
        EXPECT_EQ(slurp(dir_ / path).rfind("bubble-session 1\n", 0), 0u) << path;
    }
}
