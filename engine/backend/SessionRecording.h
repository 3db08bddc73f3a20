#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Size.h"
#include "engine/input/EventDispatcher.h"

namespace engine {

// A play session as --record writes it and --replay plays it: where it started (the program's
// version, the language, the random seed, the wall clock, the frame size, the options that
// shaped the start and every value of the save store) and, for each frame that differs from
// the one before, its time step and what reached the game before it was stepped.
//
// The text, one item a line (a '#' line is a comment, blank lines are skipped):
//   MARKER 1                          the format, always the first line
//   version V | lang TAG | seed N | clock SECONDS | size W H | options ... | store KEY VALUE
//   FRAME ITEM...                      frames in increasing order, from 1
//   end FRAME                          the last frame of the session, always the last line
// A frame's items: `step SECONDS` (its time step and that of the frames after it up to the
// next step), `clock SECONDS` (the wall clock from this frame on), `size W H` (the frame size
// from this frame on), `background` and `foreground` (the application went there before the
// frame), then its input in order: `began|moved|ended|cancelled X Y` (design points),
// `keydown|keyup NAME`, `paddown|padup BUTTON`, `padaxis AXIS VALUE` (-1 to 1) and `hover X Y`
// (the mouse moved). Store keys and values write '\\', control and non-ASCII bytes as
// `\n`, `\r`, `\t`, `\\` and `\xHH` (a key also its spaces).
struct SessionRecording {
    static constexpr int kFormat = 1;
    // The first word of every recording the application writes and reads ("session" until it
    // sets its own).
    static void setMarker(const std::string& word);
    static const std::string& marker();
    // How long a recording may run on after its last frame line: a day of frames at 60 a
    // second. A recording that ends later is refused as damaged.
    static constexpr long kMostFramesAfterTheLast = 24L * 3600L * 60L;

    enum class Event { Background, Foreground };
    struct Frame {
        long number = 0;
        float step = 0;        // its time step, given on its line or carried from the frame before
        bool newStep = false;  // the line gives the step
        std::optional<long> clock;
        std::optional<Size> size;
        std::vector<Event> events;
        std::vector<EventDispatcher::Queued> input;
        int line = 0;  // of the text read, for messages
    };

    std::string version;
    std::string language;
    std::uint32_t seed = 0;
    long clock = 0;
    Size size;
    std::string options;  // the start options of the application (its own words)
    int optionsLine = 0;  // the line they were read from, for messages
    std::map<std::string, std::string> store;
    std::vector<Frame> frames;  // only the frames that differ from the one before
    long lastFrame = 0;

    // The header lines, down to the last store value.
    std::string headerText() const;
    // The line of a frame; the step is written when frame.newStep says so.
    static std::string frameLine(const Frame& frame);
    static std::string endLine(long lastFrame);

    // Reads a whole recording. False with "LINE: why" in `error` when a line is damaged (a
    // size outside 100 to 16384 pixels among them), a header item is missing or repeated,
    // frames go backwards, the end comes more than a day of frames after the last frame line,
    // the last line is cut off or the end line is missing (a recording cut short).
    static bool parse(const std::string& text, SessionRecording& out, std::string& error);
};

}  // namespace engine
