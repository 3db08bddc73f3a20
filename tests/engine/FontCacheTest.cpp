/*
 * Opens real fonts through the font cache and checks what it shares, what it refuses and whom it
 * tells. The cache finds files through FileUtils, and both are singletons, so the fixture clears
 * them before and after a test. Files written to the temporary folder stand beside the built
 * resources on the search path, which lets a test supply a bad font or one that arrives late.
 */
#include "engine/resource/FontCache.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/LogCapture.h"
#include "engine/TempFolder.h"
#include "engine/resource/FileUtils.h"

using engine::FileUtils;
using engine::FontCache;
using harness::LogCapture;
using harness::TempFolder;

namespace {

// The resource build copies the game's fonts here.
constexpr const char* kLatinFont = "common/font/Cloudy With a Chance of Love.ttf";
constexpr const char* kCjkFont = "common/font/1.ttf";

class FontCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance().resetForTests();
        FileUtils::getInstance().addSearchPath(BUBBLE_BINARY_DIR "/res");
        FileUtils::getInstance().addSearchPath(folder.path());
        FontCache::getInstance().removeAll();
    }
    void TearDown() override {
        // The listener set by a test captures that test's local variables, so it must go before a
        // later request could call it.
        FontCache::getInstance().setMissingFileListener(nullptr);
        FontCache::getInstance().removeAll();
        FileUtils::getInstance().resetForTests();
    }
    // Being a member, the folder exists before SetUp puts it on the search path and is removed
    // after TearDown.
    TempFolder folder;
};

TEST_F(FontCacheTest, OpensResourceFontsOncePerSize) {
    auto& fonts = FontCache::getInstance();
    // File and size together pick the cached font: 20 and 40 give two fonts, and asking for 20
    // again gives the first pointer back.
    TTF_Font* small = fonts.getFont(kLatinFont, 20);
    ASSERT_NE(small, nullptr);
    TTF_Font* large = fonts.getFont(kLatinFont, 40);
    ASSERT_NE(large, nullptr);
    EXPECT_NE(small, large);
    EXPECT_EQ(fonts.getFont(kLatinFont, 20), small);
    EXPECT_GT(TTF_FontHeight(large), TTF_FontHeight(small));

    // The font reads glyphs from memory we keep: measuring text after other loads must work.
    TTF_Font* cjk = fonts.getFont(kCjkFont, 24);
    ASSERT_NE(cjk, nullptr);
    int width = 0, height = 0;
    // Zero is SDL_ttf's success value here, so the width is checked as well.
    EXPECT_EQ(TTF_SizeUTF8(cjk, "\xE4\xB8\xAA", &width, &height), 0);  // a Han character
    EXPECT_GT(width, 0);
    EXPECT_EQ(TTF_SizeUTF8(small, "Play", &width, &height), 0);
    EXPECT_GT(width, 0);
}

TEST_F(FontCacheTest, UnusableFontsGiveNullAndOneLogLine) {
    ASSERT_TRUE(
        FileUtils::getInstance().writeStringToFile("no glyphs here", folder.file("bad.ttf")));
    struct Case {
        const char* file;
        int size;
    };
    // Three ways to fail: no such file, a file that is not a font, and a good font at size zero.
    const Case cases[] = {{"common/font/none.ttf", 20}, {"bad.ttf", 20}, {kLatinFont, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        LogCapture logs;
        EXPECT_EQ(FontCache::getInstance().getFont(c.file, c.size), nullptr);
        // The second request must fail from memory: a fresh attempt would log again and make the
        // count two.
        EXPECT_EQ(FontCache::getInstance().getFont(c.file, c.size), nullptr);
        EXPECT_EQ(logs.count("FONT:"), 1u);
    }
}

TEST_F(FontCacheTest, TellsOfEveryAskForAFileThatIsNotThereUntilItHasCome) {
    ASSERT_TRUE(
        FileUtils::getInstance().writeStringToFile("no glyphs here", folder.file("bad.ttf")));
    LogCapture logs;
    std::vector<std::string> told;
    FontCache::getInstance().setMissingFileListener(
        [&](const std::string& file) { told.push_back(file); });
    auto& fonts = FontCache::getInstance();
    // A file that is there but no font, or a bad size, is no file to fetch.
    EXPECT_EQ(fonts.getFont("bad.ttf", 20), nullptr);
    EXPECT_EQ(fonts.getFont(kLatinFont, 0), nullptr);
    // Three requests, two at size 20 and one at 30, give three calls: the remembered failure
    // silences the log but not the listener.
    EXPECT_EQ(fonts.getFont("late.ttf", 20), nullptr);
    EXPECT_EQ(fonts.getFont("late.ttf", 20), nullptr);
    EXPECT_EQ(fonts.getFont("late.ttf", 30), nullptr);
    EXPECT_EQ(told, std::vector<std::string>(3, "late.ttf"));

    // The file arrives: the fonts open and nobody is told any more.
    const std::vector<unsigned char> latin = FileUtils::getInstance().getDataFromFile(kLatinFont);
    ASSERT_FALSE(latin.empty());
    ASSERT_TRUE(FileUtils::getInstance().writeDataToFile(latin, folder.file("late.ttf")));
    // Failures are remembered, so they have to be dropped before the cache is asked to open the
    // file that has now arrived.
    fonts.forgetFailures();
    EXPECT_NE(fonts.getFont("late.ttf", 20), nullptr);
    EXPECT_NE(fonts.getFont("late.ttf", 30), nullptr);
    EXPECT_EQ(told.size(), 3u);
}

}  // namespace
