/*
 * Imports a level document into the save from the command line and turns each outcome into an exit
 * code and a message. The document is read and checked first, so a bad one ends the run before the
 * data folder is touched. Only then is the save opened for writing, the levels stored and the
 * report printed. Failures go to `err`, the report to `out`.
 */
#include "app/ImportCommand.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/SaveFolder.h"
#include "editor/LevelImporter.h"
#include "engine/device/Device.h"
#include "engine/storage/KeyValueStore.h"

namespace {

constexpr int kOk = 0;
constexpr int kNoSave = 1;
constexpr int kUnreadable = 2;

// The whole file, unless it is no regular file or too large to be a level document.
bool readDocument(const std::string& file, std::string& text, std::string& why) {
    // With an error code passed in, the filesystem calls report failure through it instead of
    // throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        why = "no such file";
        return false;
    }
    const auto size = std::filesystem::file_size(file, ec);
    // The error is tested first, since the size means nothing after a failure. A file of exactly
    // the limit is still accepted.
    if (ec || size > LevelImporter::MAX_DOCUMENT_BYTES) {
        why = ec ? "its size cannot be read"
                 : "larger than " + std::to_string(LevelImporter::MAX_DOCUMENT_BYTES) + " bytes";
        return false;
    }
    // Binary mode keeps the bytes as they are, with no line-end translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "it cannot be opened";
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return true;
}

}  // namespace

int ImportCommand::run(const std::string& file, std::FILE* out, std::FILE* err) {
    std::string text;
    std::string why;
    if (!readDocument(file, text, why)) {
        std::fprintf(err, "bubble: cannot import '%s': %s; nothing was stored\n", file.c_str(),
                     why.c_str());
        return kUnreadable;
    }
    const LevelImporter::Result result = LevelImporter::check(text);
    if (!result.readable) {
        std::fprintf(err, "bubble: cannot import '%s': %s; nothing was stored\n", file.c_str(),
                     result.error.c_str());
        return kUnreadable;
    }
    const std::string folder = engine::Device::getDataDirectory();
    const std::string save = folder + "/" + SaveFolder::kStoreFile;
    // Lives until the function returns, so a lock it has taken covers the storing and the check
    // after it.
    SaveFolder saveFolder;
    // Without a data folder no lock or file is tried; the result counts as InMemory and ends in
    // the message for a save that cannot be opened.
    const SaveFolder::Opened opened = engine::Device::ensureDataDirectory()
                                          ? saveFolder.open(folder)
                                          : SaveFolder::Opened::InMemory;
    if (opened == SaveFolder::Opened::SecondGame) {
        std::fprintf(err, "bubble: a game is running on the data folder '%s'; nothing was stored\n",
                     folder.c_str());
        return kNoSave;
    }
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    // Values kept only in memory would be lost when the command ends, so anything but Saving is a
    // failure here.
    if (opened != SaveFolder::Opened::Saving) {
        std::fprintf(err, "bubble: cannot open the save '%s'; nothing was stored\n", save.c_str());
        return kNoSave;
    }
    LevelImporter::store(result);
    if (store.hasPendingWrites()) {
        // The whole import was one transaction, which the save did not take: none of it is
        // there, and none of it may land later behind this message.
        store.forgetPending();
        std::fprintf(err, "bubble: the save '%s' cannot be written now; nothing was stored\n",
                     save.c_str());
        return kNoSave;
    }
    std::fputs(LevelImporter::report(result).c_str(), out);
    return kOk;
}
