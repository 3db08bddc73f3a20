/*
 * Gives tests a scratch folder and a record of log output, both tied to the lifetime of an object,
 * so that leaving the scope undoes them.
 */
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace services_test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        // Process id and counter together keep folders apart between processes running side by
        // side and between objects within one process.
        static std::atomic<int> counter{0};
        path_ =
            (std::filesystem::temp_directory_path() /
             ("bubble-services-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                .string();
        // A process that ended early may have left a folder under a reused id.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // The overload with an error code is used so that a failed removal does not throw from the
        // destructor.
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Collects log lines while alive.
class LogCapture {
public:
    LogCapture() {
        engine::setLogSink([this](const std::string& line) { lines_.push_back(line); });
    }
    // The sink holds `this`, so it must be replaced before `lines_` is gone.
    ~LogCapture() { engine::setLogSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    // Lines that contain `text`.
    std::size_t count(const std::string& text) const {
        std::size_t found = 0;
        for (const auto& line : lines_) found += line.find(text) != std::string::npos;
        return found;
    }
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
};

}  // namespace services_test
