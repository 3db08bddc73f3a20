// The whole way from the title into a level with no mouse: the real executable, headless, with
// input lines of keys only and of gamepad lines only.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

#include "ExecutableFixture.h"

namespace {

// One way to play without a mouse: what presses the focused button, what shoots in play,
// lines that move the focus right at frame 60 and back left at frame 70, and lines that put
// the focus on the bar under the board at frame 100 and press its second booster.
struct Way {
    const char* name;
    const char* press;
    const char* shoot;
    const char* rightAndBack;
    const char* secondBooster;
};

const Way kWays[] = {
    {"keys", "key enter", "key space", "60 key right\n70 key left\n",
     "100 key down\n110 key right\n120 key enter\n"},
    // The stick pushed right and let go, then left and let go.
    {"pad", "pad a", "pad a",
     "60 padaxis leftx 0.9\n64 padaxis leftx 0.05\n70 padaxis leftx -0.9\n74 padaxis lefty 0\n"
     "74 padaxis leftx 0\n",
     "100 pad y\n110 pad dpright\n120 pad a\n"},
};

class KeyboardAndPadExecutableTest : public blackbox::ExecutableFixture,
                                     public ::testing::WithParamInterface<Way> {
protected:
    // Runs the game headless on the lines, with dumps at the frames given.
    blackbox::Outcome play(const std::string& lines, std::initializer_list<int> dumps,
                           long frames) {
        std::ofstream(dir_ / "input.txt") << lines;
        std::vector<std::string> args = {
            "--headless",          "--lang", "en", "--input", "input.txt", "--frames",
            std::to_string(frames)};
        for (const int frame : dumps) {
            args.push_back("--dump");
            args.push_back(std::to_string(frame) + ":" + std::to_string(frame) + ".json");
        }
        return run(args);
    }
    std::string shotsLeft(int frame) {
        const rapidjson::Document d = dump(std::to_string(frame) + ".json");
        return field(findIn(d, "Label_left_bubble"), "text");
    }
    bool shown(int frame, const std::string& name) {
        const rapidjson::Document d = dump(std::to_string(frame) + ".json");
        const rapidjson::Value* node = findIn(d, name);
        return node != nullptr && (*node)["shown"].GetBool();
    }
};

// A fresh save: the title's Play (focused from the start) goes into level 1, where the pad's
// A (or Space) shoots.
TEST_P(KeyboardAndPadExecutableTest, AFreshSavesTitleIntoLevelOneAndAShot) {
    const Way way = GetParam();
    const blackbox::Outcome o =
        play("30 " + std::string(way.press) + "\n150 " + std::string(way.shoot) + "\n",
             {20, 140, 260}, 260);
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_TRUE(shown(20, "Button_play"));
    EXPECT_TRUE(shown(140, "Panel_bubble")) << "level 1 is not being played";
    EXPECT_EQ(shotsLeft(140), "27");
    EXPECT_EQ(shotsLeft(260), "26") << "no shot was fired";
    EXPECT_EQ(save()["playTimes"].GetInt(), 1);
}

// A returning player: the title's Play opens the map on the highest open level, its press
// opens level 2's info panel, whose Play starts level 2. Moving right first and back checks
// that the focus, not a fixed target, is what is pressed.
TEST_P(KeyboardAndPadExecutableTest, AReturningPlayersTitleMapInfoPanelAndLevelTwo) {
    const Way way = GetParam();
    storeKey("BUBBLE_DATA", R"({"currentLevel":2,"playTimes":3,"lifeNum":5,"coinNum":30})");
    const std::string press = way.press;
    const blackbox::Outcome o =
        play("30 " + press + "\n" + way.rightAndBack + "100 " + press + "\n160 " + press + "\n",
             {90, 150, 260}, 260);
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_TRUE(shown(90, "Panel_bg")) << "the map is not on screen";
    EXPECT_NE(blackbox::slurp(dir_ / "150.json").find("\"text\": \"LEVEL 2\""), std::string::npos);
    EXPECT_TRUE(shown(150, "Button_nextlevel"));
    EXPECT_TRUE(shown(260, "Panel_bubble")) << "level 2 is not being played";
    const rapidjson::Document record = save();
    ASSERT_TRUE(record.HasMember("levels") && record["levels"].Size() == 1);
    EXPECT_EQ(record["levels"][0]["levelID"].GetInt(), 2);
    EXPECT_EQ(record["levels"][0]["tryTimes"].GetInt(), 1);
}

// In play the bar under the board is reached without a mouse: its second booster, five more
// shots, is used and one fewer is saved.
TEST_P(KeyboardAndPadExecutableTest, ABoosterOnTheBarUsedInLevelTwelve) {
    storeKey("BUBBLE_DATA", R"({"currentLevel":12,"playTimes":3,"lifeNum":5,"coinNum":0,)"
                            R"("bColorfulCount":3,"bAddBubbleCount":3,"bThreeExchangeCount":2})");
    std::ofstream(dir_ / "input.txt") << GetParam().secondBooster;
    const blackbox::Outcome o = run({"--headless", "--lang", "en", "--level", "12", "--input",
                                     "input.txt", "--frames", "200", "--dump", "90:90.json",
                                     "--dump", "200:200.json"});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(shotsLeft(90), "37");
    EXPECT_EQ(shotsLeft(200), "42");
    const rapidjson::Document record = save();
    EXPECT_EQ(record["bAddBubbleCount"].GetInt(), 2);
    EXPECT_EQ(record["bColorfulCount"].GetInt(), 3);
    EXPECT_EQ(record["bThreeExchangeCount"].GetInt(), 2);
}

// A session played on the pad is recorded with its pad lines and replays to the same shot.
TEST_F(KeyboardAndPadExecutableTest, PadSessionsAreRecordedAndReplayed) {
    std::ofstream(dir_ / "input.txt")
        << "30 pad a\n120 padaxis leftx -0.8\n135 padaxis leftx 0.1\n150 pad a\n";
    const blackbox::Outcome recorded =
        run({"--headless", "--lang", "en", "--input", "input.txt", "--frames", "260", "--record",
             "session.txt", "--dump", "145:played.json"});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const std::string session = blackbox::slurp(dir_ / "session.txt");
    for (const char* line : {"\n30 paddown a\n", "\n31 padup a\n", "\n120 padaxis leftx -0.8\n",
                             "\n135 padaxis leftx 0.1\n", "\n150 paddown a\n"}) {
        EXPECT_NE(session.find(line), std::string::npos) << line << session;
    }
    const blackbox::Outcome replayed = run({"--headless", "--replay", "session.txt", "--dump",
                                            "145:aimed.json", "--dump", "260:replayed.json"},
                                           "", false);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    const rapidjson::Document played = dump("played.json");
    const rapidjson::Document replay = dump("aimed.json");
    EXPECT_EQ(field(findIn(dump("replayed.json"), "Label_left_bubble"), "text"), "26");
    // The stick turned the aim before the shot, the same way both times.
    const rapidjson::Value* cannon = findIn(played, "Image_cannon");
    const rapidjson::Value* cannonAgain = findIn(replay, "Image_cannon");
    ASSERT_NE(cannon, nullptr);
    ASSERT_NE(cannonAgain, nullptr);
    EXPECT_LT((*cannon)["rotation"].GetDouble(), -5.0);
    EXPECT_EQ((*cannon)["rotation"].GetDouble(), (*cannonAgain)["rotation"].GetDouble());
}

INSTANTIATE_TEST_SUITE_P(NoMouse, KeyboardAndPadExecutableTest, ::testing::ValuesIn(kWays),
                         [](const ::testing::TestParamInfo<Way>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
