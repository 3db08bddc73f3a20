// A player's first journey through the real executable, headless, by node names: the title,
// level 1 played to its end, the result dialog, the map with level 2's info panel, level 2.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "ExecutableFixture.h"
#include "engine/storage/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

// The screens of the journey: the frame each is looked at, and what must be on it.
struct Stop {
    const char* name;
    int frame;
    std::vector<const char*> inDump;
};

const Stop kStops[] = {
    {"title", 20, {"\"name\": \"Image_title\"", "\"name\": \"Button_play\""}},
    {"level1", 55, {"\"name\": \"Panel_bubble\""}},
    {"result", 230, {"\"text\": \"Level Completed\"", "\"text\": \"Continue\""}},
    {"map", 300, {"\"name\": \"Panel_bg\"", "\"text\": \"LEVEL 2\"", "\"text\": \"Play\""}},
    {"level2", 340, {"\"name\": \"Panel_bubble\""}},
};

// Level 1 as an edited copy: a red pair under the ceiling and a red shot, so one shot wins.
constexpr const char* kLevelOne = R"({"id":1,"maxUseBubble":12,"winWay":2,"playType":1,)"
                                  R"("bubbles":[[4,4,0,0,0,0,0,0,0,0,0]],"appointbubbles":[4]})";

class JourneyExecutableTest : public blackbox::ExecutableFixture {
protected:
    void SetUp() override {
        ExecutableFixture::SetUp();
        shots_ = fs::path(BUBBLE_BINARY_DIR) / "journey";
        fs::create_directories(shots_);
        fs::create_directories(dir_ / "data");
        engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
        ASSERT_TRUE(store.openFile((dir_ / "data" / "bubble.sqlite").string()));
        store.setStringForKey("LEVELCONFIG1", kLevelOne);
        store.openInMemory();
    }

    fs::path shots_;
};

TEST_F(JourneyExecutableTest, TitleLevelOneResultMapLevelTwo) {
    // Play on the title; one shot at the red pair; Continue on the result; Play on the panel.
    std::ofstream(dir_ / "journey.txt") << "30 tap @Button_play\n"
                                           "60 began 116.36 944.52\n"
                                           "61 ended 116.36 944.52\n"
                                           "240 tap @Button_nextlevel\n"
                                           "305 tap @Button_nextlevel\n";
    // The seed fixes how far the bonus shot flies, and so when the result shows.
    std::vector<std::string> args = {"--headless", "--lang",   "en",  "--seed", "305441741",
                                     "--input",    "journey.txt", "--frames", "340"};
    for (const Stop& stop : kStops) {
        const std::string frame = std::to_string(stop.frame);
        args.push_back("--screenshot");
        args.push_back(frame + ":" + (shots_ / (std::string(stop.name) + ".png")).string());
        args.push_back("--dump");
        args.push_back(frame + ":" + stop.name + ".json");
    }
    const blackbox::Outcome o = run(args);
    ASSERT_EQ(o.exitCode, 0) << o.err;

    for (const Stop& stop : kStops) {
        SCOPED_TRACE(stop.name);
        blackbox::expectNotBlank(shots_ / (std::string(stop.name) + ".png"));
        const std::string dump = blackbox::slurp(dir_ / (std::string(stop.name) + ".json"));
        for (const char* wanted : stop.inDump) {
            EXPECT_NE(dump.find(wanted), std::string::npos) << wanted;
        }
    }

    rapidjson::Document record = save();
    EXPECT_EQ(record["currentLevel"].GetInt(), 2);
    EXPECT_EQ(record["playTimes"].GetInt(), 2);
    ASSERT_EQ(record["levels"].Size(), 2u);
    const rapidjson::Value& one = record["levels"][0];
    const rapidjson::Value& two = record["levels"][1];
    EXPECT_EQ(one["levelID"].GetInt(), 1);
    EXPECT_EQ(one["winTimes"].GetInt(), 1);
    EXPECT_EQ(two["levelID"].GetInt(), 2);
    EXPECT_EQ(two["playTimes"].GetInt(), 1);

    // The analytics saw the same road, in order.
    const std::string log = blackbox::slurp(dir_ / "data" / "analytics.jsonl");
    const std::size_t start1 = log.find(R"("call":"startLevel","args":{"level":"1"})");
    const std::size_t finish1 = log.find(R"("call":"finishLevel","args":{"level":"1"})");
    const std::size_t start2 = log.find(R"("call":"startLevel","args":{"level":"2"})");
    ASSERT_NE(start1, std::string::npos) << log;
    ASSERT_NE(finish1, std::string::npos) << log;
    ASSERT_NE(start2, std::string::npos) << log;
    EXPECT_LT(start1, finish1);
    EXPECT_LT(finish1, start2);
}

}  // namespace
