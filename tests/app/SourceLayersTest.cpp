// The layers of the source tree, read from its include lines: each folder includes only
// itself and the layers below it, and the engine knows no game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each folder's layer, lowest first; a folder includes only its own headers and those of
// lower layers (folders of one layer, such as audio and text, not each other's).
const std::map<std::string, int> kLayers = {
    {"engine", 0}, {"services", 1}, {"data", 2},    {"audio", 3},    {"text", 3},
    {"play", 4},   {"editor", 5},   {"screens", 6}, {"tutorial", 7}, {"app", 8},
};

// Binary mode keeps the bytes as they are, so a file with CRLF endings hands its lines on with a
// trailing '\r'. A file that cannot be opened reads as empty text, and so as one with no includes.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The folder a line's `#include "folder/..."` names, if it is such a line.
std::optional<std::string> includedFolder(const std::string& line) {
    // Blanks are allowed before the `#` and after it, so `  #  include "text/Font.h"` counts as
    // well and gives `text`.
    auto at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#')
        return std::nullopt;
    at = line.find_first_not_of(" \t", at + 1);
    // When fewer than seven characters are left, compare() takes what there is and finds it
    // unequal, so a short line such as `#if` needs no length check.
    if (at == std::string::npos || line.compare(at, 7, "include") != 0)
        return std::nullopt;
    at = line.find_first_not_of(" \t", at + 7);
    // Only quoted includes count; an angle-bracket include names a system or library header and
    // has no layer.
    if (at == std::string::npos || line[at] != '"')
        return std::nullopt;
    // The first slash ends the folder: `"engine/scene/Node.h"` gives `engine`. A header named
    // without a folder has no slash and is passed over.
    const auto slash = line.find('/', at + 1);
    if (slash == std::string::npos || slash == at + 1)
        return std::nullopt;
    const std::string folder = line.substr(at + 1, slash - at - 1);
    // Only lower-case letters and underscores make a folder name here, so a path starting with
    // `..` gives no folder.
    const bool plain = std::all_of(folder.begin(), folder.end(),
                                   [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; });
    return plain ? std::optional<std::string>(folder) : std::nullopt;
}

// Every source file below `root`.
std::vector<fs::path> sourcesBelow(const fs::path& root) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp"))
            files.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting keeps the failure list the same from run
    // to run.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(SourceLayersTest, EveryFolderIncludesOnlyItselfAndTheLayersBelowIt) {
    const fs::path source = BUBBLE_SOURCE_DIR;
    std::vector<std::string> upward;
    int files = 0;
    for (const auto& [folder, layer] : kLayers) {
        // The engine's folder stands beside `src`, the other layers' folders inside it.
        const fs::path root = folder == "engine" ? source / "engine" : source / "src" / folder;
        // Iterating over a missing directory would throw, so a folder in the table but not on disk
        // fails here, with its path.
        ASSERT_TRUE(fs::is_directory(root)) << root;
        for (const fs::path& file : sourcesBelow(root)) {
            ++files;
            std::istringstream lines(slurp(file));
            int number = 0;
            for (std::string line; std::getline(lines, line);) {
                ++number;
                const std::optional<std::string> included = includedFolder(line);
                if (!included)
                    continue;
                const std::string& target = *included;
                const auto below = kLayers.find(target);
                // The strict comparison keeps folders of one layer apart: play (4) may include
                // audio (3), but audio may not include text, since 3 < 3 is false. A folder
                // missing from the table is refused too, so a new one must be given a layer before
                // others can include it.
                const bool allowed =
                    target == folder || (below != kLayers.end() && below->second < layer);
                if (!allowed) {
                    // Offending lines are collected rather than failed one by one, so a single run
                    // lists them all as path, line number and text.
                    upward.push_back(fs::relative(file, source).string() + ":" +
                                     std::to_string(number) + ": " + line);
                }
            }
        }
    }
    // Without a least number of files, a nearly empty tree would pass with nothing checked.
    EXPECT_GT(files, 300) << "the tree was not found where the build says it is";
    std::string listed;
    for (const std::string& line : upward) listed += "\n  " + line;
    EXPECT_TRUE(upward.empty()) << "includes of a layer above the including one:" << listed;
}

// The search takes in the whole text of each engine source, comments and strings included, and
// finds the word inside longer names as well.
TEST(SourceLayersTest, TheEngineNamesNoGame) {
    const fs::path source = BUBBLE_SOURCE_DIR;
    std::vector<std::string> naming;
    for (const fs::path& file : sourcesBelow(source / "engine")) {
        std::istringstream lines(slurp(file));
        int number = 0;
        for (std::string line; std::getline(lines, line);) {
            ++number;
            std::string lower = line;
            // A copy is lowered so that the report can show the line as written. The lambda takes
            // unsigned char because std::tolower is undefined for negative values, which a plain
            // char can hold for bytes outside ASCII.
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (lower.find("bubble") != std::string::npos) {
                naming.push_back(fs::relative(file, source).string() + ":" +
                                 std::to_string(number) + ": " + line);
            }
        }
    }
    std::string listed;
    for (const std::string& line : naming) listed += "\n  " + line;
    EXPECT_TRUE(naming.empty()) << "the engine names the game:" << listed;
}

}  // namespace
