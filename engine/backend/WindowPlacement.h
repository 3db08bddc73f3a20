#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Where a window was on the desktop and how big, kept between runs in a small text file:
// "x y width height", whole numbers, on one line. A file that is missing or damaged (anything
// else, or a size outside 100 to 16384 pixels) holds no placement, so the window opens where it
// would the first time.
struct WindowPlacement {
    static constexpr int kSmallest = 100;
    static constexpr int kLargest = 16384;
    // Whether a window's width or height may be `side` pixels.
    static constexpr bool fitsSide(double side) { return side >= kSmallest && side <= kLargest; }

    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const WindowPlacement&) const = default;

    static std::optional<WindowPlacement> parse(std::string_view text);
    std::string format() const;

    // Null when the file cannot be read or holds no placement (said in the log then).
    static std::optional<WindowPlacement> read(const std::string& path);
    // Written beside the file and renamed over it, so a run that dies meanwhile leaves the old
    // one. False (and a log line) when it cannot be written.
    bool write(const std::string& path) const;
};

}  // namespace engine
