/*
 * Keeps engine log lines in memory for tests to search, by setting itself as the log sink for its
 * lifetime. The destructor leaves an empty sink and not the earlier one, so captures must not
 * overlap.
 */
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace harness {

// Collects log lines while alive.
class LogCapture {
public:
    LogCapture() {
        engine::setLogSink([this](const std::string& line) { lines_.push_back(line); });
    }
    ~LogCapture() { engine::setLogSink({}); }
    // The sink holds this object's address, so a copy would not receive lines.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    // Lines that contain `text`.
    std::size_t count(const std::string& text) const {
        std::size_t found = 0;
        // Adds 1 per matching line, even if the text occurs in it twice.
        for (const auto& line : lines_) found += line.find(text) != std::string::npos;
        return found;
    }
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
};

}  // namespace harness
