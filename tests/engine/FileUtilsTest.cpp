/*
 * Exercises file lookup, reading, writing and the read filter against real temporary folders.
 * Search paths and the filter live in the FileUtils singleton, so the fixture resets it around
 * each test to keep one test's settings out of the next. Tests usually write a file by its
 * absolute name, add its folder as a search path, then read it back by a relative name. LogCapture
 * tells a failed read from one that is merely empty.
 */
#include "engine/resource/FileUtils.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/LogCapture.h"
#include "engine/TempFolder.h"

using engine::FileUtils;
using harness::LogCapture;
using harness::TempFolder;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { files().resetForTests(); }
    void TearDown() override { files().resetForTests(); }
    static FileUtils& files() { return FileUtils::getInstance(); }

    // Two folders, so that the same name can exist in both and the search order decides which is
    // found.
    TempFolder first;
    TempFolder second;
};

TEST_F(FileUtilsTest, ExecutableFolderComesFirstThenAddedPathsInOrder) {
    char* base = SDL_GetBasePath();
    ASSERT_NE(base, nullptr);
    std::string executableFolder = base;
    SDL_free(base);

    ASSERT_EQ(files().getSearchPaths().size(), 1u);
    EXPECT_EQ(files().getSearchPaths()[0], executableFolder);

    files().addSearchPath("res");
    files().addSearchPath(first.path());
    files().addSearchPath("res");  // already listed
    // A relative path is resolved against the executable folder, and each entry ends in a slash.
    // Adding "res" twice leaves one entry, so three are expected here.
    std::vector<std::string> expected{executableFolder, executableFolder + "res/",
                                      first.path() + "/"};
    EXPECT_EQ(files().getSearchPaths(), expected);
}

TEST_F(FileUtilsTest, FirstMatchAlongTheSearchPathsWins) {
    ASSERT_TRUE(files().writeStringToFile("from first", first.file("same.txt")));
    ASSERT_TRUE(files().writeStringToFile("from second", second.file("same.txt")));
    // Also creates the folder "sub", which the folder lookup below relies on.
    ASSERT_TRUE(files().writeStringToFile("only second", second.file("sub/only.txt")));

    files().addSearchPath(first.path());
    files().addSearchPath(second.path());
    EXPECT_EQ(files().fullPathForFilename("same.txt"), first.file("same.txt"));
    EXPECT_EQ(files().getStringFromFile("same.txt"), "from first");
    EXPECT_EQ(files().fullPathForFilename("sub/only.txt"), second.file("sub/only.txt"));
    // A folder is not a file.
    EXPECT_EQ(files().fullPathForFilename("sub"), "");

    // Reversing the order must change the result for a name already looked up, so an earlier match
    // may not be remembered across this call.
    files().setSearchPaths({second.path(), first.path()});
    EXPECT_EQ(files().getStringFromFile("same.txt"), "from second");
}

TEST_F(FileUtilsTest, ExecutableFolderIsSearchedBeforeAddedPaths) {
    // The process id keeps the name unique, because test programs running at the same time can
    // share the executable folder.
    std::string name = "fileutils-test-" + std::to_string(::getpid()) + ".txt";
    std::string inExecutableFolder = files().getExecutableDirectory() + name;
    ASSERT_TRUE(files().writeStringToFile("beside the program", inExecutableFolder));
    ASSERT_TRUE(files().writeStringToFile("added", first.file(name)));
    files().addSearchPath(first.path());

    EXPECT_EQ(files().fullPathForFilename(name), inExecutableFolder);
    EXPECT_EQ(files().getStringFromFile(name), "beside the program");
    // This folder outlives the test, so the file has to be removed by hand. The next read then
    // shows that the lookup moves on to the added path once the first match is gone.
    std::filesystem::remove(inExecutableFolder);
    EXPECT_EQ(files().getStringFromFile(name), "added");
}

TEST_F(FileUtilsTest, AbsoluteNamesAreReturnedAsTheyAreWhenTheyExist) {
    ASSERT_TRUE(files().writeStringToFile("x", first.file("abs.txt")));
    EXPECT_EQ(files().fullPathForFilename(first.file("abs.txt")), first.file("abs.txt"));
    EXPECT_TRUE(files().isFileExist(first.file("abs.txt")));
    // A missing file gives an empty path, the same answer as a failed relative lookup.
    EXPECT_EQ(files().fullPathForFilename(first.file("missing.txt")), "");
    EXPECT_FALSE(files().isFileExist(first.file("missing.txt")));
    EXPECT_FALSE(files().isFileExist(""));
}

TEST_F(FileUtilsTest, ReadFilterSeesFullPathAndChangesBothBytesAndText) {
    // The zero in the middle would cut the content short if it were handled as a C string
    // somewhere on the way.
    std::vector<unsigned char> raw{'a', 'b', 0, 'c'};
    ASSERT_TRUE(files().writeDataToFile(raw, first.file("data.bin")));
    files().addSearchPath(first.path());

    // Unfiltered: exactly what is on disk, zero byte included.
    EXPECT_EQ(files().getDataFromFile("data.bin"), raw);
    EXPECT_EQ(files().getStringFromFile("data.bin"), std::string("ab\0c", 4));

    std::vector<std::string> seenPaths;
    std::vector<std::vector<unsigned char>> seenBytes;
    // The filter changes the buffer in place, and what it leaves there is what the caller gets. It
    // holds references to locals of this test, so it must not be called after the test body ends.
    files().setReadFilter([&](const std::string& path, std::vector<unsigned char>& bytes) {
        seenPaths.push_back(path);
        seenBytes.push_back(bytes);
        // Flips the letter case bit: 'a' 0x61 becomes 'A' 0x41, and the zero byte becomes 0x20, a
        // space, so the text reads "AB C".
        for (auto& byte : bytes) byte ^= 0x20;
    });
    EXPECT_EQ(files().getDataFromFile("data.bin"),
              (std::vector<unsigned char>{'A', 'B', 0x20, 'C'}));
    EXPECT_EQ(files().getStringFromFile("data.bin"), "AB C");
    // Two entries, one for each read: the filter runs once per read and is given the resolved
    // path, not the short name.
    EXPECT_EQ(seenPaths, (std::vector<std::string>(2, first.file("data.bin"))));
    // Both reads started from the raw bytes, so the first filtered result was not kept and
    // filtered again.
    EXPECT_EQ(seenBytes, (std::vector<std::vector<unsigned char>>(2, raw)));

    // The reset drops the search paths along with the filter, so the folder has to be added again.
    files().resetForTests();
    files().addSearchPath(first.path());
    EXPECT_FALSE(files().hasReadFilter());
    EXPECT_EQ(files().getDataFromFile("data.bin"), raw);
}

TEST_F(FileUtilsTest, MissingFilesGiveEmptyResultsAndALogLine) {
    bool filterCalled = false;
    // Set to detect a call: a read that failed has no bytes to pass to the filter.
    files().setReadFilter(
        [&](const std::string&, std::vector<unsigned char>&) { filterCalled = true; });
    LogCapture logs;
    EXPECT_TRUE(files().getDataFromFile("no/such/file.png").empty());
    EXPECT_EQ(files().getStringFromFile("no/such/file.txt"), "");
    EXPECT_EQ(logs.count("no/such/file.png"), 1u);
    EXPECT_EQ(logs.count("no/such/file.txt"), 1u);
    // The two lines counted above are the only ones: one per failed read.
    EXPECT_EQ(logs.count("FILEUTILS:"), 2u);
    EXPECT_FALSE(filterCalled);
}

TEST_F(FileUtilsTest, EmptyFileIsReadAsEmptyWithoutComplaint) {
    ASSERT_TRUE(files().writeStringToFile("", first.file("empty.txt")));
    files().addSearchPath(first.path());
    LogCapture logs;
    EXPECT_TRUE(files().isFileExist("empty.txt"));
    EXPECT_EQ(files().getStringFromFile("empty.txt"), "");
    // The empty string alone looks the same as a missing file; the silent log is what tells them
    // apart.
    EXPECT_TRUE(logs.lines().empty());
}

// Reads every file as the same bytes, to show that whole-file reads go through readRaw.
class CannedFileUtils : public FileUtils {
protected:
    bool readRaw(const std::string&, std::vector<unsigned char>& bytes) override {
        bytes = {'c', 'a', 'n'};
        return true;
    }
};

TEST_F(FileUtilsTest, SubclassReplacesTheReadStepAndTheFilterStillApplies) {
    // The text differs from the canned bytes, so seeing it in the first read would mean the
    // override was bypassed.
    ASSERT_TRUE(files().writeStringToFile("on disk", first.file("any.txt")));
    // files() asks for the instance on each call, so the lines below reach the replacement. It has
    // its own search paths, and the folder must be added to it.
    FileUtils::setInstance(std::make_unique<CannedFileUtils>());
    files().addSearchPath(first.path());
    files().setReadFilter(
        [](const std::string&, std::vector<unsigned char>& bytes) { bytes.push_back('!'); });
    EXPECT_EQ(files().getStringFromFile("any.txt"), "can!");
    // Null brings back the standard behaviour. The filter set on the replacement is gone with it,
    // as the missing '!' shows.
    FileUtils::setInstance(nullptr);
    files().addSearchPath(first.path());
    EXPECT_EQ(files().getStringFromFile("any.txt"), "on disk");
}

TEST_F(FileUtilsTest, WritingCreatesFoldersAndFailsCleanlyOnAFolder) {
    // None of these folders exist yet; the write has to make them.
    std::string nested = first.file("a/b/c/out.txt");
    EXPECT_TRUE(files().writeStringToFile("saved \"text\"", nested));
    EXPECT_EQ(files().getStringFromFile(nested), "saved \"text\"");
    LogCapture logs;
    // The target is the folder itself, which cannot be opened as a file for writing.
    EXPECT_FALSE(files().writeStringToFile("x", first.path()));
    EXPECT_EQ(logs.count("FILEUTILS:"), 1u);
}

}  // namespace
