/*
 * Checks the device's clock, language and data folder against values the test controls. Device
 * keeps its overrides in static state, so the fixture clears them after a test, while a scoped
 * guard swaps environment variables and restores them when its block ends. The tests then read the
 * answers back, with an override set and with it cleared. The language and folder tests work
 * through tables of environment values and expected results.
 */
#include "engine/device/Device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>

#include "engine/LogCapture.h"
#include "engine/TempFolder.h"

using engine::Device;
using harness::LogCapture;
using harness::TempFolder;

namespace {

// Sets (or, with null, removes) environment variables and puts them back afterwards.
class EnvGuard {
public:
    // Saves the old value of a variable before changing it. The value is copied into a string
    // because the pointer from getenv may stop being valid once setenv or unsetenv runs.
    EnvGuard(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name);
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            if (value) {
                ::setenv(name, value, 1);
            } else {
                ::unsetenv(name);
            }
        }
    }
    // Restores in the order of saving, so a name should stand once in the list: with two entries,
    // the later one would win.
    ~EnvGuard() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name, value->c_str(), 1);
            } else {
                ::unsetenv(name);
            }
        }
    }

private:
    // An empty optional means the variable was not set, which differs from set but empty. The
    // names are kept as bare pointers and must outlive the guard, as string literals do.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

class DeviceTest : public ::testing::Test {
protected:
    // Runs even after a failed assertion, so an override left by one test does not reach the next.
    void TearDown() override {
        Device::clearClockOverride();
        Device::clearLanguageOverride();
        Device::clearDataDirectory();
    }
};

TEST_F(DeviceTest, ClockFollowsTheOverrideUntilCleared) {
    // The device's reading is held between two readings of the system clock, so the test still
    // passes when the second changes halfway.
    long before = static_cast<long>(std::time(nullptr));
    long wall = Device::now();
    EXPECT_GE(wall, before);
    EXPECT_LE(wall, static_cast<long>(std::time(nullptr)));

    Device::setClockOverride(1700000000L);
    EXPECT_EQ(Device::now(), 1700000000L);
    Device::setClockOverride(1700000000L + 4 * 3600);
    EXPECT_EQ(Device::now(), 1700014400L);
    Device::clearClockOverride();
    EXPECT_GE(Device::now(), before);
}

TEST_F(DeviceTest, LangValuesGiveTagAndCode) {
    struct Case {
        const char* lang;
        const char* tag;
        int code;
    };
    // Region and script matter for Chinese: zh_CN and zh_TW share code 1 but give the tags zh and
    // zh-Hant. A language without a code of its own keeps its tag and takes code 0, as sv_SE does,
    // and nb and nn share 13.
    const Case cases[] = {
        {"en_US.UTF-8", "en", 0},
        {"C", "en", 0},
        {"POSIX", "en", 0},
        {"", "en", 0},
        {"C.UTF-8", "en", 0},
        {"zh_CN.UTF-8", "zh", 1},
        {"zh_SG", "zh", 1},
        {"zh", "zh", 1},
        {"zh_TW.UTF-8", "zh-Hant", 1},
        {"zh_HK", "zh-Hant", 1},
        {"zh_MO.UTF-8", "zh-Hant", 1},
        {"zh_Hant_TW", "zh-Hant", 1},
        {"zh-Hant", "zh-Hant", 1},
        {"zh_Hans_CN", "zh", 1},
        {"fr_FR.UTF-8", "fr", 2},
        {"fr_CA@euro", "fr", 2},
        {"it_IT", "it", 3},
        {"de_DE.UTF-8", "de", 4},
        {"es_ES", "es", 5},
        {"nl_NL", "nl", 6},
        {"ru_RU.UTF-8", "ru", 7},
        {"ko_KR.UTF-8", "ko", 8},
        {"ja_JP.UTF-8", "ja", 9},
        {"hu_HU", "hu", 10},
        {"pt_BR.UTF-8", "pt", 11},
        {"ar_EG", "ar", 12},
        {"nb_NO.UTF-8", "nb", 13},
        {"nn_NO", "nn", 13},
        {"pl_PL", "pl", 14},
        {"tr_TR", "tr", 15},
        {"uk_UA", "uk", 16},
        {"ro_RO", "ro", 17},
        {"bg_BG", "bg", 18},
        {"sv_SE.UTF-8", "sv", 0},
        {"EN_gb", "en", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        // The two stronger variables are removed so that LANG decides, whatever the machine
        // running the test has set.
        EnvGuard env{{"LC_ALL", nullptr}, {"LC_MESSAGES", nullptr}, {"LANG", c.lang}};
        EXPECT_EQ(Device::getLanguageTag(), c.tag);
        EXPECT_EQ(Device::getLanguageCode(), c.code);
    }
}

TEST_F(DeviceTest, LanguageSourcesInOrderOfPrecedence) {
    {
        // Three different languages show which source wins: ja from LC_ALL first, then the
        // override above it, and ja's code 9 again once the override is cleared.
        EnvGuard env{{"LC_ALL", "ja_JP.UTF-8"}, {"LC_MESSAGES", "ko_KR"}, {"LANG", "fr_FR"}};
        EXPECT_EQ(Device::getLanguageTag(), "ja");
        Device::setLanguageOverride("zh-Hant");
        EXPECT_EQ(Device::getLanguageTag(), "zh-Hant");
        EXPECT_EQ(Device::getLanguageCode(), 1);
        Device::setLanguageOverride("zh_TW.UTF-8");  // --lang may give a locale name too
        EXPECT_EQ(Device::getLanguageTag(), "zh-Hant");
        Device::clearLanguageOverride();
        EXPECT_EQ(Device::getLanguageCode(), 9);
    }
    {
        EnvGuard env{{"LC_ALL", ""}, {"LC_MESSAGES", "ko_KR"}, {"LANG", "fr_FR"}};
        EXPECT_EQ(Device::getLanguageCode(), 8);
    }
    {
        EnvGuard env{{"LC_ALL", nullptr}, {"LC_MESSAGES", nullptr}, {"LANG", nullptr}};
        EXPECT_EQ(Device::getLanguageTag(), "en");
        EXPECT_EQ(Device::getLanguageCode(), 0);
    }
}

TEST_F(DeviceTest, DataFolderChoice) {
    struct Case {
        const char* xdgDataHome;
        const char* home;
        const char* expected;
    };
    // A trailing slash on either variable must not double up in the result, and a relative
    // XDG_DATA_HOME is passed over in favour of HOME. With neither variable set the folder is a
    // relative one.
    const Case cases[] = {
        {"/xdg/data", "/home/p", "/xdg/data/bubble"},
        {"/xdg/data/", "/home/p", "/xdg/data/bubble"},
        {"", "/home/p", "/home/p/.local/share/bubble"},
        {nullptr, "/home/p/", "/home/p/.local/share/bubble"},
        {"relative/ignored", "/home/p", "/home/p/.local/share/bubble"},
        {nullptr, nullptr, "bubble-data"},
    };
    Device::setDataFolderName("bubble");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EnvGuard env{{"XDG_DATA_HOME", c.xdgDataHome}, {"HOME", c.home}};
        EXPECT_EQ(Device::getDataDirectory(), c.expected);
        // A chosen directory beats the environment and is taken as it is, without the folder name
        // added; just the trailing slash goes.
        Device::setDataDirectory("/chosen/on/the/command/line/");
        EXPECT_EQ(Device::getDataDirectory(), "/chosen/on/the/command/line");
        // Cleared within the loop, or the next case would read this directory instead of its
        // environment.
        Device::clearDataDirectory();
    }
}

TEST_F(DeviceTest, EnsureDataDirectoryCreatesItOrReportsFailure) {
    TempFolder folder;
    Device::setDataDirectory(folder.file("a/b/bubble"));
    EXPECT_TRUE(Device::ensureDataDirectory());
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("a/b/bubble")));
    EXPECT_TRUE(Device::ensureDataDirectory());  // already there

    std::filesystem::create_directories(folder.path());
    {
        std::FILE* blocker = std::fopen(folder.file("file").c_str(), "w");
        std::fclose(blocker);
    }
    // The parent is a plain file, so the directory cannot be made whatever rights the test runs
    // with.
    Device::setDataDirectory(folder.file("file/bubble"));
    LogCapture logs;
    EXPECT_FALSE(Device::ensureDataDirectory());
    EXPECT_EQ(logs.count("DEVICE:"), 1u);
}

}  // namespace
