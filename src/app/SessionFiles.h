#pragma once

#include <string>

#include "engine/backend/SessionRecording.h"

// The files of record and replay on the command line (--record, --replay).
namespace session_files {

// Reads a recording; false with "FILE: why" or "FILE:LINE: why" in `error`.
bool readRecording(const std::string& path, engine::SessionRecording& out, std::string& error);

// Whether --record may write FILE: never over the save of `dataFolder` (its store, the
// store's journal, its lock), nor over an existing file that holds something other than a
// recording. False with the reason in `error`.
bool mayRecordTo(const std::string& path, const std::string& dataFolder, std::string& error);

}  // namespace session_files

// The data folder a replay plays in. Without --data-dir it is a new temporary folder, removed
// again when this object ends, so that nothing of the player's own folder is read or touched;
// a --data-dir that holds a save already is refused, so that a replay never overwrites one.
class ReplayFolder {
public:
    ReplayFolder() = default;
    ~ReplayFolder();
    ReplayFolder(const ReplayFolder&) = delete;
    ReplayFolder& operator=(const ReplayFolder&) = delete;

    // `given` is the --data-dir option, empty for none. False with a message.
    bool prepare(const std::string& given, std::string& error);
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool temporary_ = false;
};
