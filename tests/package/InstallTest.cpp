// `cmake --install` of this build into a fresh prefix: where each file lands, that the
// desktop's validators accept the menu entry and the metainfo, and that the installed game
// finds its res/ under the prefix and draws its title screen.
#include <gtest/gtest.h>

#include <string>

#include "InstalledGameFixture.h"

namespace {

namespace fs = std::filesystem;

// Side lengths in pixels; each also names its folder, as 16 gives 16x16.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

class InstallTest : public installed::InstalledGameFixture {
protected:
    void SetUp() override {
        // The base class goes first, because the prefix is built from its dir_.
        InstalledGameFixture::SetUp();
        prefix_ = dir_ / "prefix";
        const installed::Command install =
            installed::shell(blackbox::quoted(BUBBLE_CMAKE) + " --install " +
                             blackbox::quoted(BUBBLE_BINARY_DIR) + " --prefix " +
                             blackbox::quoted(prefix_.string()));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test looks into a
        // half-filled prefix.
        ASSERT_EQ(install.exitCode, 0) << install.output;
    }
    fs::path prefix_;
};

TEST_F(InstallTest, PutsEveryFileInItsUsualPlace) {
    const char* files[] = {
        "games/bubble",
        "share/games/bubble/res/StartScene.csb",
        "share/games/bubble/res/missions/level_480.txt",
        "share/games/bubble/res/common/font/1.ttf",
        "share/games/bubble/res/common/font/4.ttf",  // a link to 1.ttf
        "share/applications/org.kelvora.bubble.desktop",
        "share/metainfo/org.kelvora.bubble.metainfo.xml",
        "share/icons/hicolor/scalable/apps/org.kelvora.bubble.svg",
        "share/man/man6/bubble.6.gz",
        "share/doc/bubble/copyright",
        "share/doc/bubble/changelog.gz",
    };
    // is_regular_file follows links, so the linked font passes only if its target was installed
    // too. The is_symlink check that follows looks at the link itself and would catch a copy.
    for (const char* file : files) EXPECT_TRUE(fs::is_regular_file(prefix_ / file)) << file;
    EXPECT_TRUE(fs::is_symlink(prefix_ / "share/games/bubble/res/common/font/4.ttf"));
    EXPECT_FALSE(fs::exists(prefix_ / "share/games/bubble/res/missions.json"))
        << "the combined level document is for the level tools only";

    for (int size : kIconSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const fs::path icon = prefix_ / "share/icons/hicolor" / name / "apps/org.kelvora.bubble.png";
        SDL_Surface* picture = IMG_Load(icon.string().c_str());
        // Fatal, as the size checks read through the pointer; those are non-fatal, so the surface
        // is still freed when a size is wrong.
        ASSERT_NE(picture, nullptr) << icon;
        EXPECT_EQ(picture->w, size) << icon;
        EXPECT_EQ(picture->h, size) << icon;
        SDL_FreeSurface(picture);
    }
}

TEST_F(InstallTest, DesktopEntryAndMetainfoPassTheirValidators) {
    const installed::Command desktop = installed::shell(
        "desktop-file-validate " +
        blackbox::quoted((prefix_ / "share/applications/org.kelvora.bubble.desktop").string()));
    // The validator can print hints and still exit with 0, so the exit code alone is not enough.
    EXPECT_EQ(desktop.exitCode, 0) << desktop.output;
    EXPECT_EQ(desktop.output, "");  // not even a hint

    // --no-net keeps the result independent of a network connection. The report is not compared,
    // as the tool prints one on success too.
    const installed::Command metainfo = installed::shell(
        "appstreamcli validate --no-net --pedantic " +
        blackbox::quoted((prefix_ / "share/metainfo/org.kelvora.bubble.metainfo.xml").string()));
    EXPECT_EQ(metainfo.exitCode, 0) << metainfo.output;
}

TEST_F(InstallTest, InstalledGameFindsItsResUnderThePrefix) {
    // The game runs from the test's folder, so its res/ has to be found by way of the executable's
    // place.
    expectTitleScreen(prefix_ / "games/bubble");
}

}  // namespace
