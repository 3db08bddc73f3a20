#include "app/ImportCommand.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "editor/LevelImporter.h"
#include "engine/device/Device.h"
#include "engine/storage/KeyValueStore.h"

namespace {

constexpr int kOk = 0;
constexpr int kNoSave = 1;
constexpr int kUnreadable = 2;

// The whole file, unless it is no regular file or too large to be a level document.
bool readDocument(const std::string& file, std::string& text, std::string& why) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        why = "no such file";
        return false;
    }
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > LevelImporter::MAX_DOCUMENT_BYTES) {
        why = ec ? "its size cannot be read"
                 : "larger than " + std::to_string(LevelImporter::MAX_DOCUMENT_BYTES) + " bytes";
        return false;
    }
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
    const std::string save = engine::Device::getDataDirectory() + "/bubble.sqlite";
    if (!engine::Device::ensureDataDirectory() ||
        !engine::KeyValueStore::getInstance().openFile(save)) {
        std::fprintf(err, "bubble: cannot open the save '%s'; nothing was stored\n", save.c_str());
        return kNoSave;
    }
    LevelImporter::store(result);
    std::fputs(LevelImporter::report(result).c_str(), out);
    return kOk;
}
