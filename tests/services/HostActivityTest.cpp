/*
 * Checks that calls made through HostActivity travel over the process-wide HostBridge to a handler
 * registered under the same class, method name and signature, or have no effect when there is
 * none. The first tests register their own recording lambdas; the later ones install DesktopHost
 * and look at the files and log lines it leaves behind. The fixture captures the log and points
 * the device at a data folder per test. Bridge, log sink, folder and clock are global, so each
 * test must hand them back.
 */
#include "services/HostActivity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/device/HostBridge.h"
#include "services/DesktopHost.h"

namespace {

constexpr const char* kRate = "rateGame";
constexpr const char* kRateSig = "()V";
constexpr const char* kSend = "sendInfoToAdmin";
constexpr const char* kSendSig = "(Ljava/lang/String;)V";

class HostActivityTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::HostBridge::getInstance().clear();
        // The lambda captures this, so TearDown has to replace the sink before the fixture object
        // goes away.
        engine::setLogSink([this](const std::string& line) { logged_.push_back(line); });
        dataDir_ = std::filesystem::path(BUBBLE_BINARY_DIR) / "test-tmp" /
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears leftovers of an earlier run, which would otherwise make a first send look like a
        // second one in the outbox test.
        std::filesystem::remove_all(dataDir_);
        engine::Device::setDataDirectory(dataDir_.string());
    }
    void TearDown() override {
        engine::setLogSink({});
        engine::HostBridge::getInstance().clear();
        engine::Device::clearDataDirectory();
        engine::Device::clearClockOverride();
    }
    // Compares whole lines after stripping trailing line ends, so a longer message that merely
    // contains the text does not count.
    bool loggedExactly(const std::string& text) const {
        for (const auto& line : logged_) {
            std::string trimmed = line;
            while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r')) {
                trimmed.pop_back();
            }
            if (trimmed == text)
                return true;
        }
        return false;
    }
    // Binary mode keeps line ends as written. A file that cannot be opened reads as an empty
    // string.
    static std::string read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::vector<std::string> logged_;
    std::filesystem::path dataDir_;
};

TEST_F(HostActivityTest, MissingMethodsStayHarmless) {
    HostActivity::rateGame();
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty vector.
    EXPECT_TRUE(logged_.empty()) << "a missing rateGame does nothing: " << logged_.front();
    HostActivity::sendInfoToAdmin("{}");
    EXPECT_TRUE(loggedExactly("Java static function is not live"));
    EXPECT_EQ(logged_.size(), 1u);

    // Looked up by class, name and signature together: near misses do not answer.
    auto& bridge = engine::HostBridge::getInstance();
    int calls = 0;
    auto count = [&](const std::vector<std::string>&) { ++calls; };
    // Three near misses, each wrong in one part: the signature, then the class, then the name with
    // a small "i".
    bridge.registerStaticMethod(HostActivity::getClassName(), kSend, "(Ljava/lang/Object;)V",
                                count);
    bridge.registerStaticMethod("org/other/Activity", kSend, kSendSig, count);
    bridge.registerStaticMethod(HostActivity::getClassName(), "sendinfoToAdmin", kSendSig, count);
    // Without this the message left by the first send would satisfy the check below.
    logged_.clear();
    HostActivity::sendInfoToAdmin("{}");
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(loggedExactly("Java static function is not live"));
}

TEST_F(HostActivityTest, CallsReachTheHostWithTheirArguments) {
    auto& bridge = engine::HostBridge::getInstance();
    std::vector<std::vector<std::string>> rated, sent;
    // The handlers hold references to this test's locals, so they must not be called once the test
    // has returned; TearDown clears the bridge.
    bridge.registerStaticMethod(HostActivity::getClassName(), kRate, kRateSig,
                                [&](const std::vector<std::string>& a) { rated.push_back(a); });
    bridge.registerStaticMethod(HostActivity::getClassName(), kSend, kSendSig,
                                [&](const std::vector<std::string>& a) { sent.push_back(a); });
    HostActivity::rateGame();
    HostActivity::sendInfoToAdmin("{\"levels\":[1,2]}");
    ASSERT_EQ(rated.size(), 1u);
    EXPECT_TRUE(rated[0].empty());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], std::vector<std::string>{"{\"levels\":[1,2]}"});
    EXPECT_FALSE(loggedExactly("Java static function is not live"));
}

TEST_F(HostActivityTest, OutboxNamesCarryTheUtcDateAndTime) {
    struct Case {
        long seconds;
        const char* stamp;
    };
    // The epoch, an ordinary time and a leap day: 951782400 is exactly 11016 days, which lands on
    // 29 February 2000 at midnight.
    const Case cases[] = {
        {0, "19700101-000000"}, {1766489412, "20251223-113012"}, {951782400, "20000229-000000"}};
    for (const Case& c : cases) {
        EXPECT_EQ(DesktopHost::outboxFileFor(c.seconds),
                  dataDir_.string() + "/outbox/levels-" + c.stamp + ".json");
    }
}

TEST_F(HostActivityTest, DesktopHostWritesTheDocumentToTheOutbox) {
    DesktopHost::install();
    // A frozen clock makes the file name predictable and puts both sends into the same second,
    // which forces the "-2" name.
    engine::Device::setClockOverride(1766489412);
    const std::filesystem::path first = dataDir_ / "outbox" / "levels-20251223-113012.json";
    const std::filesystem::path second = dataDir_ / "outbox" / "levels-20251223-113012-2.json";

    HostActivity::sendInfoToAdmin("{\"level_1\":{}}\n");
    ASSERT_TRUE(std::filesystem::exists(first));
    EXPECT_EQ(read(first), "{\"level_1\":{}}\n");
    EXPECT_EQ(DesktopHost::getLastOutboxFile(), first.string());
    bool pathLogged = false;
    for (const auto& line : logged_) pathLogged |= line.find(first.string()) != std::string::npos;
    EXPECT_TRUE(pathLogged);

    // A second send in the same second keeps the first file.
    HostActivity::sendInfoToAdmin("second");
    EXPECT_EQ(read(first), "{\"level_1\":{}}\n");
    EXPECT_EQ(read(second), "second");
    EXPECT_FALSE(loggedExactly("Java static function is not live"));

    // Emptied so that the single line expected next can only come from rateGame.
    logged_.clear();
    HostActivity::rateGame();
    ASSERT_EQ(logged_.size(), 1u);
    EXPECT_NE(logged_[0].find("rating"), std::string::npos) << logged_[0];
}

TEST_F(HostActivityTest, UnwritableOutboxIsLoggedNotFatal) {
    DesktopHost::install();
    // A file where the data folder should be: nothing can be created below it.
    std::filesystem::create_directories(dataDir_.parent_path());
    std::ofstream(dataDir_) << "in the way";
    HostActivity::sendInfoToAdmin("{}");
    EXPECT_FALSE(std::filesystem::is_directory(dataDir_));
    bool failureLogged = false;
    // rfind with position 0 matches only at the start of the line, so this is a prefix test.
    for (const auto& line : logged_) failureLogged |= line.rfind("HOST: cannot", 0) == 0;
    EXPECT_TRUE(failureLogged);
    std::filesystem::remove(dataDir_);
}

}  // namespace
