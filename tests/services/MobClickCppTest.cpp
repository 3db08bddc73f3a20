/*
 * Checks how MobClickCpp passes analytics calls to the one sink installed through setSink. A
 * recording sink shows the call name and JSON arguments of each operation, a null sink shows that
 * calls vanish, and the file sink is checked by reading back what it appended or logged. The
 * installed sink and the clock override are static state, so TearDown resets both after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "services/JsonlAnalyticsSink.h"
#include "services/MobClickCpp.h"
#include "services/RecordingAnalyticsSink.h"

namespace {

using umeng::MobClickCpp;

class MobClickCppTest : public ::testing::Test {
protected:
    void TearDown() override {
        MobClickCpp::setSink(nullptr);
        engine::Device::clearClockOverride();
    }

    // Ownership moves into setSink, so the raw pointer is taken first, as the move leaves the
    // local one null. Treat the result as valid only until the next setSink call.
    umeng::RecordingAnalyticsSink* record() {
        auto sink = std::make_unique<umeng::RecordingAnalyticsSink>();
        umeng::RecordingAnalyticsSink* raw = sink.get();
        MobClickCpp::setSink(std::move(sink));
        return raw;
    }

    // The order here must match the expected list in the first test, which compares entry by
    // entry.
    static void callEveryOperation() {
        const std::map<std::string, std::string> attributes{{"levelID", "3"}, {"winStar", "2"}};
        MobClickCpp::mainloop(0.5f);
        MobClickCpp::doNotCallItFromYourCode("abc", "googleplay");
        MobClickCpp::applicationDidEnterBackground();
        MobClickCpp::applicationWillEnterForeground();
        MobClickCpp::startLevel("3");
        MobClickCpp::finishLevel("3");
        MobClickCpp::failLevel("3");
        MobClickCpp::event("LEVEL_WIN_3", &attributes, 0);
        // Covers two edge cases: quotes in the name must be escaped, and null attributes must come
        // out as an empty object.
        MobClickCpp::event("E \"quoted\"", nullptr, 2);
        MobClickCpp::setUserLevel(4);
        MobClickCpp::use("BUY_LIFE", 5, 12.5);
    }

    // remove also deletes an empty folder, so the one made under "not-a-file" by an earlier run is
    // cleared too.
    static std::filesystem::path tempFile(const char* name) {
        const auto dir = std::filesystem::path(BUBBLE_BINARY_DIR) / "test-data" / "analytics";
        std::filesystem::create_directories(dir);
        std::filesystem::remove(dir / name);
        return dir / name;
    }
};

TEST_F(MobClickCppTest, EveryCallReachesTheSinkWithItsArguments) {
    umeng::RecordingAnalyticsSink* sink = record();
    callEveryOperation();
    const std::vector<std::pair<std::string, std::string>> expected{
        {"mainloop", "{\"dt\":0.5}"},
        {"doNotCallItFromYourCode", "{\"appKey\":\"abc\",\"channel\":\"googleplay\"}"},
        {"applicationDidEnterBackground", "{}"},
        {"applicationWillEnterForeground", "{}"},
        {"startLevel", "{\"level\":\"3\"}"},
        {"finishLevel", "{\"level\":\"3\"}"},
        {"failLevel", "{\"level\":\"3\"}"},
        {"event",
         "{\"name\":\"LEVEL_WIN_3\",\"attributes\":{\"levelID\":\"3\",\"winStar\":\"2\"},"
         "\"counter\":0}"},
        {"event", "{\"name\":\"E \\\"quoted\\\"\",\"attributes\":{},\"counter\":2}"},
        {"setUserLevel", "{\"level\":4}"},
        {"use", "{\"item\":\"BUY_LIFE\",\"amount\":5,\"price\":12.5}"},
    };
    // ASSERT rather than EXPECT, because the loop below indexes calls() up to expected.size().
    ASSERT_EQ(sink->calls().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(sink->calls()[i].call, expected[i].first);
        EXPECT_EQ(sink->calls()[i].argsJson, expected[i].second);
    }
}

TEST_F(MobClickCppTest, WithoutASinkCallsAreDropped) {
    MobClickCpp::setSink(nullptr);
    EXPECT_EQ(MobClickCpp::getSink(), nullptr);
    callEveryOperation();  // must simply do nothing
    // The eleven calls made without a sink must not be queued and replayed: the new sink sees
    // startLevel alone.
    umeng::RecordingAnalyticsSink* sink = record();
    MobClickCpp::startLevel("1");
    EXPECT_EQ(sink->calls().size(), 1u);
}

TEST_F(MobClickCppTest, FileSinkAppendsOneLinePerReportButNoFrameTicks) {
    const auto path = tempFile("analytics.jsonl");
    { std::ofstream(path) << "{\"earlier\":1}\n"; }
    // Fixes the "time" value, so whole lines can be compared.
    engine::Device::setClockOverride(1700000123);
    MobClickCpp::setSink(std::make_unique<umeng::JsonlAnalyticsSink>(path.string()));
    MobClickCpp::mainloop(0.016f);
    MobClickCpp::startLevel("7");
    MobClickCpp::use("USE_RAINBOW", 1, 0);
    // The sink is taken away before the file is read, so the result does not depend on when it
    // flushes.
    MobClickCpp::setSink(nullptr);

    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    // One line was there before and two reports follow; mainloop adds none, and the old line
    // surviving proves the file is appended to.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "{\"earlier\":1}");
    EXPECT_EQ(lines[1], "{\"time\":1700000123,\"call\":\"startLevel\",\"args\":{\"level\":\"7\"}}");
    EXPECT_EQ(lines[2],
              "{\"time\":1700000123,\"call\":\"use\",\"args\":{\"item\":\"USE_RAINBOW\","
              "\"amount\":1,\"price\":0.0}}");
}

TEST_F(MobClickCppTest, FileSinkThatCannotOpenLogsOnceAndStaysQuiet) {
    const auto dir = tempFile("not-a-file");
    std::filesystem::create_directories(dir);  // a folder cannot be opened for appending
    std::vector<std::string> logged;
    // Set before the sink is built, so a message from its constructor or from the first call is
    // caught alike.
    engine::setLogSink([&logged](const std::string& line) { logged.push_back(line); });
    MobClickCpp::setSink(std::make_unique<umeng::JsonlAnalyticsSink>(dir.string()));
    for (int i = 0; i < 3; ++i) {
        MobClickCpp::startLevel("1");
    }
    // The lambda refers to the local vector and TearDown does not reset the log sink. It must
    // happen before the ASSERT, which returns from the test when it fails.
    engine::setLogSink({});
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("ANALYTICS:"), std::string::npos);
}

}  // namespace
