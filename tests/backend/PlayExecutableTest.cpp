// A level played through the real executable, headless, with scripted touches: one fixture
// level won and one lost, read back from the save and the analytics log the run leaves.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <cmath>
#include <sstream>
#include <string>

#include "ExecutableFixture.h"
#include "engine/storage/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

// The game screen's board: the panel's place on the screen and the cell geometry over it.
constexpr float kPanelBottom = 116.0f;
constexpr float kPanelHeight = 908.0f;
constexpr float kRadius = 640.0f / 22;

// The centre of level cell (row, col) on the screen, rows alternating 11 and 10 cells.
std::string screenPoint(int row, int col) {
    const float x = (row % 2 == 0 ? kRadius : 2 * kRadius) + 2 * kRadius * static_cast<float>(col);
    const float y = kPanelBottom + kPanelHeight - kRadius - kRadius * 1.7320508f * row;
    std::ostringstream s;
    s << x << " " << y;
    return s.str();
}

class PlayExecutableTest : public blackbox::ExecutableFixture {
protected:
    // Edited copies of two levels in the data folder's store, as the level editor keeps them.
    void storeLevels() {
        fs::create_directories(dir_ / "data");
        engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
        ASSERT_TRUE(store.openFile((dir_ / "data" / "bubble.sqlite").string()));
        // Level 1: a red pair and a red shot; two shots, so one bonus shot follows the win.
        store.setStringForKey("LEVELCONFIG1",
                              R"({"id":1,"maxUseBubble":12,"winWay":2,"playType":1,)"
                              R"("bubbles":[[4,4,0,0,0,0,0,0,0,0,0]],"appointbubbles":[4]})");
        // Level 2: one green shot that matches nothing.
        store.setStringForKey("LEVELCONFIG2",
                              R"({"id":2,"maxUseBubble":11,"winWay":2,"playType":1,)"
                              R"("bubbles":[[4,1,0,0,0,0,0,0,0,0,3]],"appointbubbles":[2]})");
        store.openInMemory();
    }
    static const rapidjson::Value* levelRecord(const rapidjson::Document& doc, int level) {
        if (!doc.IsObject() || !doc.HasMember("levels"))
            return nullptr;
        for (const auto& entry : doc["levels"].GetArray()) {
            if (entry["levelID"].GetInt() == level)
                return &entry;
        }
        return nullptr;
    }
    std::string analytics() { return blackbox::slurp(dir_ / "data" / "analytics.jsonl"); }
    // The first node of a scene dump with that name, depth first, or null.
    static const rapidjson::Value* findNamed(const rapidjson::Value& node, const char* name) {
        if (node.HasMember("name") && std::string(node["name"].GetString()) == name)
            return &node;
        if (node.HasMember("children")) {
            for (const auto& child : node["children"].GetArray()) {
                if (const rapidjson::Value* found = findNamed(child, name))
                    return found;
            }
        }
        return nullptr;
    }
};

TEST_F(PlayExecutableTest, WinsOneFixtureLevelAndLosesAnother) {
    storeLevels();
    std::ofstream(dir_ / "win.txt") << "30 began " << screenPoint(1, 1) << "\n"
                                    << "31 ended " << screenPoint(1, 1) << "\n";
    const blackbox::Outcome won =
        run({"--headless", "--level", "1", "--input", "win.txt", "--frames", "480", "--screenshot",
             "29:before.png", "--screenshot", "480:after.png"});
    ASSERT_EQ(won.exitCode, 0) << won.err;
    EXPECT_TRUE(fs::exists(dir_ / "before.png"));
    EXPECT_TRUE(fs::exists(dir_ / "after.png"));

    rapidjson::Document record = save();
    const rapidjson::Value* one = levelRecord(record, 1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ((*one)["playTimes"].GetInt(), 1);
    EXPECT_EQ((*one)["winTimes"].GetInt(), 1);
    // Three reds and the bonus shot's 20: above the fixture's three-star score.
    EXPECT_EQ((*one)["maxScore"].GetUint(), 50u);
    EXPECT_EQ((*one)["starNum"].GetInt(), 3);
    EXPECT_EQ(record["currentLevel"].GetInt(), 2);

    // A green shot straight up matches nothing; with no shot left the level is lost (the save
    // offer, when it shows, is refused).
    std::ofstream(dir_ / "lose.txt") << "30 began 320 600\n31 ended 320 600\n"
                                     << "300 tap @?Button_no\n";
    const blackbox::Outcome lost =
        run({"--headless", "--level", "2", "--input", "lose.txt", "--frames", "420"});
    ASSERT_EQ(lost.exitCode, 0) << lost.err;
    record = save();
    const rapidjson::Value* two = levelRecord(record, 2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ((*two)["playTimes"].GetInt(), 1);
    EXPECT_EQ((*two)["lostTimes"].GetInt(), 1);
    EXPECT_EQ((*two)["winTimes"].GetInt(), 0);
    EXPECT_EQ(record["lifeNum"].GetInt(), 4);

    const std::string log = analytics();
    for (const char* call : {R"("call":"startLevel","args":{"level":"1")",
                             R"("call":"finishLevel","args":{"level":"1")",
                             R"("call":"startLevel","args":{"level":"2")",
                             R"("call":"failLevel","args":{"level":"2")"}) {
        EXPECT_NE(log.find(call), std::string::npos) << call << "\n" << log;
    }
}

// Level 3, the first wheel, played to its end on a deal it is known to win: every couple of
// seconds one tap, at the first of the level's three bones still on the board (found by the
// name of its cell, however the wheel has turned it), a little to its right so the shot
// glances and turns the wheel, or else beside the hub.
TEST_F(PlayExecutableTest, PlaysTheFirstWheelToItsWin) {
    fs::create_directories(dir_ / "data");
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    ASSERT_TRUE(store.openFile((dir_ / "data" / "bubble.sqlite").string()));
    store.setStringForKey("BUBBLE_DATA", R"({"currentLevel":3,"lifeNum":5,"coinNum":0})");
    store.openInMemory();
    {
        std::ofstream script(dir_ / "wheel.txt");
        const char* const targets[] = {"Bubble_20_16 20 0", "Bubble_19_16 20 0",
                                       "Bubble_14_12 20 0", "Bubble_16_15 80 0"};
        // A tap in the ready state shoots, and the others of its turn come while it flies.
        for (int frame = 60; frame < 3600; frame += 150) {
            for (int i = 0; i < 4; ++i) script << frame + 2 * i << " tap @?" << targets[i] << "\n";
        }
    }
    const blackbox::Outcome o =
        run({"--headless", "--level", "3", "--seed", "305441741", "--input", "wheel.txt",
             "--frames", "3900",
             "--screenshot", "700:turning.png", "--dump", "3900:end.json"});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.err.find("PLAY:"), std::string::npos) << o.err;

    rapidjson::Document record = save();
    const rapidjson::Value* three = levelRecord(record, 3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ((*three)["playTimes"].GetInt(), 1);
    EXPECT_EQ((*three)["winTimes"].GetInt(), 1);
    EXPECT_EQ((*three)["lostTimes"].GetInt(), 0);
    EXPECT_GT((*three)["maxScore"].GetUint(), 0u);
    EXPECT_GE((*three)["starNum"].GetInt(), 1);
    EXPECT_EQ(record["currentLevel"].GetInt(), 4);
    EXPECT_NE(analytics().find(R"("call":"finishLevel","args":{"level":"3")"), std::string::npos);

    // The win dialog is up, over the board with all three bones collected.
    rapidjson::Document dump;
    dump.Parse(blackbox::slurp(dir_ / "end.json").c_str());
    ASSERT_TRUE(dump.IsObject());
    EXPECT_NE(findNamed(dump, "BubbleWinLayer"), nullptr);
    const rapidjson::Value* bones = findNamed(dump, "Label_getbone");
    ASSERT_NE(bones, nullptr);
    EXPECT_STREQ((*bones)["text"].GetString(), "3/3");
    EXPECT_TRUE(fs::exists(dir_ / "turning.png"));
}

TEST_F(PlayExecutableTest, LevelOptionTakesOnlyALevelOfTheGame) {
    for (const char* bad : {"0", "481", "x"}) {
        const blackbox::Outcome o = run({"--headless", "--level", bad});
        EXPECT_EQ(o.exitCode, 2) << bad;
        EXPECT_NE(o.err.find("--level expects a level number from 1 to 480"), std::string::npos)
            << o.err;
    }
}

}  // namespace
