/*
 * Finds files by name along an ordered list of folders and reads or writes them whole. Search
 * paths are stored as prefixes ending in a slash, so a lookup only joins strings and takes the
 * first regular file. Both getters go through readFiltered, which resolves the name, loads the
 * bytes and hands them to the read filter if one is set. Writing takes its path as given, with
 * neither search nor filter.
 */
#include "engine/resource/FileUtils.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::unique_ptr<FileUtils>& sharedInstance() {
    static std::unique_ptr<FileUtils> instance;
    return instance;
}

// An empty path stays empty, since adding a slash would turn it into the root folder.
std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/')
        path.push_back('/');
    return path;
}

std::string findExecutableDirectory() {
    char* base = SDL_GetBasePath();
    if (base) {
        // SDL hands over ownership of its string, so it is copied before being freed.
        std::string directory = withTrailingSlash(base);
        SDL_free(base);
        return directory;
    }
    std::error_code error;
    auto current = std::filesystem::current_path(error);
    log("FILEUTILS: no executable folder (%s), using the working folder", SDL_GetError());
    return error ? std::string("./") : withTrailingSlash(current.string());
}

// The error_code overload reports a failed query as false and does not throw. Folders also give
// false.
bool isRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    auto& instance = sharedInstance();
    if (!instance)
        instance = std::make_unique<FileUtils>();
    return *instance;
}

// Destroys the previous instance, so references from getInstance must not be kept across this
// call. After a null one, getInstance builds a new default.
void FileUtils::setInstance(std::unique_ptr<FileUtils> instance) {
    sharedInstance() = std::move(instance);
}

FileUtils::FileUtils() : executableDirectory_(findExecutableDirectory()) {
    searchPaths_.push_back(executableDirectory_);
}

// With the executable in "/app/bin/", "res" becomes "/app/bin/res/" and an empty path gives
// "/app/bin/" itself.
std::string FileUtils::resolveSearchPath(const std::string& path) const {
    if (!path.empty() && path.front() == '/')
        return withTrailingSlash(path);
    return withTrailingSlash(executableDirectory_ + path);
}

void FileUtils::addSearchPath(const std::string& path) {
    std::string full = resolveSearchPath(path);
    // A repeated folder keeps its first place, and with it its priority.
    if (std::find(searchPaths_.begin(), searchPaths_.end(), full) == searchPaths_.end()) {
        searchPaths_.push_back(std::move(full));
    }
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    // This drops the executable folder as well; an empty string in paths puts it back.
    searchPaths_.clear();
    for (const auto& path : paths) addSearchPath(path);
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty())
        return "";
    if (filename.front() == '/')
        return isRegularFile(filename) ? filename : "";
    for (const auto& directory : searchPaths_) {
        std::string candidate = directory + filename;
        if (isRegularFile(candidate))
            return candidate;
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

bool FileUtils::readRaw(const std::string& fullPath, std::vector<unsigned char>& bytes) {
    bytes.clear();
    std::FILE* file = std::fopen(fullPath.c_str(), "rb");
    if (!file)
        return false;
    unsigned char buffer[16384];
    bool ok = true;
    for (;;) {
        std::size_t count = std::fread(buffer, 1, sizeof buffer, file);
        bytes.insert(bytes.end(), buffer, buffer + count);
        // A short read means either the end of the file or an error, and only ferror tells them
        // apart. After an error the partial data is discarded.
        if (count < sizeof buffer) {
            ok = !std::ferror(file);
            break;
        }
    }
    std::fclose(file);
    if (!ok)
        bytes.clear();
    return ok;
}

bool FileUtils::readFiltered(const std::string& filename, std::vector<unsigned char>& bytes) {
    bytes.clear();
    std::string fullPath = fullPathForFilename(filename);
    if (fullPath.empty()) {
        log("FILEUTILS: file not found \"%s\"", filename.c_str());
        return false;
    }
    if (!readRaw(fullPath, bytes)) {
        log("FILEUTILS: cannot read \"%s\"", fullPath.c_str());
        bytes.clear();
        return false;
    }
    if (readFilter_)
        readFilter_(fullPath, bytes);
    return true;
}

// Gives an empty result on failure, the same as for an empty file.
std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& filename) {
    std::vector<unsigned char> bytes;
    readFiltered(filename, bytes);
    return bytes;
}

std::string FileUtils::getStringFromFile(const std::string& filename) {
    std::vector<unsigned char> bytes;
    readFiltered(filename, bytes);
    return std::string(bytes.begin(), bytes.end());
}

bool FileUtils::writeDataToFile(const std::vector<unsigned char>& bytes,
                                const std::string& fullPath) {
    // A failure to create the folders is not checked here, because opening the file then fails and
    // is reported.
    std::error_code error;
    auto parent = std::filesystem::path(fullPath).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, error);
    std::FILE* file = std::fopen(fullPath.c_str(), "wb");
    if (!file) {
        log("FILEUTILS: cannot write \"%s\"", fullPath.c_str());
        return false;
    }
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing flushes buffered data, so a full disk may show up only now. fclose stands first so
    // that the file is closed even after a failed write.
    ok = (std::fclose(file) == 0) && ok;
    if (!ok)
        log("FILEUTILS: writing \"%s\" failed", fullPath.c_str());
    return ok;
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) {
    return writeDataToFile(std::vector<unsigned char>(text.begin(), text.end()), fullPath);
}

void FileUtils::resetForTests() {
    searchPaths_.assign(1, executableDirectory_);
    readFilter_ = nullptr;
}

}  // namespace engine
