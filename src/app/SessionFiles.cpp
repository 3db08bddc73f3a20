/*
 * Reads session recordings for a replay, decides where a new recording may be written, and sets up
 * the folder a replay plays in. Each of these steps answers false with the reason in `error`, so
 * the caller can stop before a save is touched. Both the recording check and prepare() recognise a
 * save by SaveFolder's file names. ReplayFolder keeps a flag beside its path, so its destructor
 * removes only a folder that prepare() made itself.
 */
#include "app/SessionFiles.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/SaveFolder.h"
#include "engine/storage/KeyValueStore.h"

namespace session_files {

bool readRecording(const std::string& path, engine::SessionRecording& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    // On some systems a directory opens as a stream and fails only at the first read, so it is
    // refused here.
    if (!in || std::filesystem::is_directory(path, ec)) {
        error = "cannot read the recording '" + path + "'";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string why;
    if (!engine::SessionRecording::parse(text.str(), out, why)) {
        error = path + ":" + why;
        return false;
    }
    return true;
}

namespace {

namespace fs = std::filesystem;

// The same file, whether it is there yet or not, however the two paths name it.
bool sameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::equivalent(a, b, ec))
        return true;
    // equivalent() fails when the files are not there yet, so the resolved names are compared
    // instead: "./save/x" and "save/x" count as the same.
    const fs::path first = fs::weakly_canonical(fs::absolute(a, ec), ec);
    const fs::path second = fs::weakly_canonical(fs::absolute(b, ec), ec);
    return !ec && first == second;
}

// A regular file with something in it that does not start as a recording does.
bool holdsSomethingElse(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) == 0 || ec)
        return false;
    const std::string magic = engine::SessionRecording::marker() + " ";
    std::string start(magic.size(), '\0');
    std::ifstream in(path, std::ios::binary);
    // A file shorter than the marker leaves zero bytes at the end of `start`, so it does not match
    // and counts as something else.
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    return start != magic;
}

}  // namespace

bool mayRecordTo(const std::string& path, const std::string& dataFolder, std::string& error) {
    const std::string store = SaveFolder::kStoreFile;
    for (const std::string& file : {store, store + "-journal", std::string(SaveFolder::kLockFile)}) {
        if (sameFile(path, fs::path(dataFolder) / file)) {
            error = "--record would write over the save's file '" + path +
                    "'; give it a file of its own";
            return false;
        }
    }
    if (holdsSomethingElse(path)) {
        error = "--record would write over '" + path +
                "', which is not a recording; give it a new file or a recording";
        return false;
    }
    return true;
}

}  // namespace session_files

ReplayFolder::~ReplayFolder() {
    if (!temporary_)
        return;
    // The store's file goes with the folder; close it first.
    engine::KeyValueStore::getInstance().close();
    std::error_code ec;
    // With an error code a failed removal is passed over; an exception must not leave a
    // destructor.
    std::filesystem::remove_all(path_, ec);
}

bool ReplayFolder::prepare(const std::string& given, std::string& error) {
    std::error_code ec;
    if (!given.empty()) {
        if (std::filesystem::exists(std::filesystem::path(given) / SaveFolder::kStoreFile, ec)) {
            error = "--replay would overwrite the save in '" + given +
                    "'; give it a folder with no save in it, or no --data-dir";
            return false;
        }
        path_ = given;
        return true;
    }
    std::string pattern =
        (std::filesystem::temp_directory_path(ec) / "bubble-replay-XXXXXX").string();
    // mkdtemp replaces the six X in place, so `pattern` then holds the real folder name.
    // temporary_ is set only after that, so a failed call leaves the destructor nothing to remove.
    if (ec || !mkdtemp(pattern.data())) {
        error = "cannot make a temporary data folder for the replay";
        return false;
    }
    path_ = pattern;
    temporary_ = true;
    return true;
}
