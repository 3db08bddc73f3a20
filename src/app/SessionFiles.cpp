/*
 * Loads a recording for replay and chooses the folder the replay runs in. prepare() has to succeed
 * before path() means anything, and the destructor removes the folder only if prepare() made it.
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
    // Opening a directory as a stream can succeed on some systems, so it is ruled out separately.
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

}  // namespace session_files

ReplayFolder::~ReplayFolder() {
    if (!temporary_)
        return;
    // The store's file goes with the folder; close it first.
    engine::KeyValueStore::getInstance().close();
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

bool ReplayFolder::prepare(const std::string& given, std::string& error) {
    std::error_code ec;
    if (!given.empty()) {
        // Only the save file counts: a folder holding other files is accepted.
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
    // mkdtemp creates the folder and writes its real name over the X's in place, so `pattern` is
    // the path afterwards.
    if (ec || !mkdtemp(pattern.data())) {
        error = "cannot make a temporary data folder for the replay";
        return false;
    }
    path_ = pattern;
    // Set only once the folder exists, so a folder given by the player is never deleted.
    temporary_ = true;
    return true;
}
