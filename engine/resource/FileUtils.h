#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Finds resource files along an ordered list of search paths and reads them whole.
// Every whole-file read (bytes or text) passes through one read filter right after the raw
// bytes arrive, so a cipher installed there is seen by every consumer (textures, layouts, texts).
class FileUtils {
public:
    // Called with the resolved full path and the raw bytes; may change the bytes in place.
    using ReadFilter =
        std::function<void(const std::string& fullPath, std::vector<unsigned char>& bytes)>;

    static FileUtils& getInstance();
    // Replaces the shared instance (a subclass may override readRaw); null restores the default.
    static void setInstance(std::unique_ptr<FileUtils> instance);

    FileUtils();
    virtual ~FileUtils() = default;
    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    // The folder of the running executable, with a trailing '/'.
    const std::string& getExecutableDirectory() const { return executableDirectory_; }

    // Appends a search path after the existing ones; a relative path is taken relative to the
    // executable's folder. Adding a path already in the list does nothing.
    void addSearchPath(const std::string& path);
    // Replaces the whole list (relative entries resolved as in addSearchPath). The executable's
    // folder is only searched if it is in the list.
    void setSearchPaths(const std::vector<std::string>& paths);
    // Full folder paths, each with a trailing '/', in search order.
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // Full path of the first regular file named `filename` along the search paths, or "".
    // An absolute name is returned unchanged when that file exists.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;

    // Whole file after the read filter; empty (and one log line) when missing or unreadable.
    std::vector<unsigned char> getDataFromFile(const std::string& filename);
    std::string getStringFromFile(const std::string& filename);

    // Writes to a full path, creating missing folders. False (and a log line) on failure.
    bool writeDataToFile(const std::vector<unsigned char>& bytes, const std::string& fullPath);
    bool writeStringToFile(const std::string& text, const std::string& fullPath);

    void setReadFilter(ReadFilter filter) { readFilter_ = std::move(filter); }
    bool hasReadFilter() const { return static_cast<bool>(readFilter_); }

    // Default search paths (the executable's folder only) and no read filter.
    void resetForTests();

protected:
    // Reads the raw bytes of an existing full path; false when it cannot be read.
    virtual bool readRaw(const std::string& fullPath, std::vector<unsigned char>& bytes);

private:
    std::string resolveSearchPath(const std::string& path) const;
    bool readFiltered(const std::string& filename, std::vector<unsigned char>& bytes);

    std::string executableDirectory_;
    std::vector<std::string> searchPaths_;
    ReadFilter readFilter_;
};

}  // namespace engine
