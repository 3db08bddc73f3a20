// The Debian package of this build, made by cpack as scripts/package makes it, unpacked with
// dpkg -x into a fresh folder: its control data, and the game run from there.
#include <gtest/gtest.h>

#include <string>

#include "InstalledGameFixture.h"

namespace {

namespace fs = std::filesystem;

using DebianPackageTest = installed::InstalledGameFixture;

TEST_F(DebianPackageTest, UnpacksWithDpkgAndItsGameRuns) {
    const fs::path out = dir_ / "package";
    const installed::Command pack = installed::shell(
        blackbox::quoted(BUBBLE_CPACK) + " -G DEB --config " +
        blackbox::quoted(std::string(BUBBLE_BINARY_DIR) + "/CPackConfig.cmake") + " -B " +
        blackbox::quoted(out.string()));
    ASSERT_EQ(pack.exitCode, 0) << pack.output;
    fs::path deb;
    for (const auto& entry : fs::directory_iterator(out)) {
        if (entry.path().extension() == ".deb")
            deb = entry.path();
    }
    ASSERT_FALSE(deb.empty()) << pack.output;

    // The dependencies come from dpkg-shlibdeps: the libraries the game links against.
    const installed::Command control =
        installed::shell("dpkg-deb --field " + blackbox::quoted(deb.string()) +
                         " Package Version Section Depends");
    ASSERT_EQ(control.exitCode, 0) << control.output;
    EXPECT_NE(control.output.find(std::string("Version: ") + BUBBLE_PACKAGE_VERSION),
              std::string::npos)
        << control.output;
    for (const char* field : {"Package: bubble", "Section: games", "libsdl2-2.0-0",
                              "libsdl2-mixer-2.0-0", "libsqlite3-0", "libc6"})
        EXPECT_NE(control.output.find(field), std::string::npos) << field << "\n" << control.output;

    const fs::path root = dir_ / "root";
    const installed::Command unpack = installed::shell(
        "dpkg -x " + blackbox::quoted(deb.string()) + " " + blackbox::quoted(root.string()));
    ASSERT_EQ(unpack.exitCode, 0) << unpack.output;
    // The game names the version the package carries.
    const installed::Command version =
        installed::shell(blackbox::quoted((root / "usr/games/bubble").string()) + " --version");
    EXPECT_EQ(version.output, std::string("bubble ") + BUBBLE_PACKAGE_VERSION + "\n");
    expectTitleScreen(root / "usr/games/bubble");
}

}  // namespace
