/*
 * Checks that a window's position and size survive being turned into text and back, and that
 * unusable input gives an empty result. The first test works on strings and sends each accepted
 * one through format() and parse() again. The second goes through a file, where a damaged one or a
 * failed write is also logged once.
 */
#include "engine/backend/WindowPlacement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/LogCapture.h"
#include "engine/TempFolder.h"

namespace {

using engine::WindowPlacement;

TEST(WindowPlacementTest, ReadsFourWholeNumbersAndNothingElse) {
    struct Case {
        const char* text;
        bool valid;
    };
    // The accepted 100 and 16384 and the refused 99 and 16385 mark both ends of the size range.
    const Case cases[] = {
        {"10 20 640 1136\n", true},
        {"-1200 -30 432 768", true},  // a display left of and above the first one
        {"  10\t20\n640 1136  \n", true},
        {"100 100 100 16384", true},
        {"", false},
        {"10 20 640", false},              // cut short
        {"10 20 640 1136 7", false},       // one number too many
        {"10 20 640 1136junk", false},
        {"10 20 640.5 1136", false},
        {"10 20 99 1136", false},          // too small to use
        {"10 20 640 16385", false},        // larger than any screen
        {"10 20 0 0", false},
        {"10 20 99999999999 1136", false},  // no int
        {"\x89PNG\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto placement = WindowPlacement::parse(c.text);
        EXPECT_EQ(placement.has_value(), c.valid);
        if (placement) {
            EXPECT_EQ(WindowPlacement::parse(placement->format()), placement) << "round trip";
        }
    }
    EXPECT_EQ(WindowPlacement::parse("-5 7 300 500"), (WindowPlacement{-5, 7, 300, 500}));
}

TEST(WindowPlacementTest, FileKeepsThePlacementAndADamagedOneGivesNone) {
    harness::TempFolder folder;
    const std::string file = folder.file("window.txt");
    EXPECT_FALSE(WindowPlacement::read(file).has_value()) << "no file yet";

    const WindowPlacement placed{40, 60, 500, 888};
    ASSERT_TRUE(placed.write(file));
    EXPECT_EQ(WindowPlacement::read(file), placed);
    // No ".new" file may stay beside the real one after a successful write.
    EXPECT_FALSE(std::filesystem::exists(file + ".new"));

    // The temporary stream closes at the end of the statement, so the cut text is on disk before
    // read() opens the file.
    std::ofstream(file, std::ios::trunc) << "40 60 5";
    // Started only now, so the count leaves out the earlier read of the missing file.
    harness::LogCapture log;
    EXPECT_FALSE(WindowPlacement::read(file).has_value());
    EXPECT_EQ(log.count("holds no window placement"), 1u);

    // A folder that is not there: nothing written, and the run goes on.
    EXPECT_FALSE(placed.write(folder.file("gone/window.txt")));
    EXPECT_EQ(log.count("cannot write the window placement"), 1u);
}

}  // namespace
