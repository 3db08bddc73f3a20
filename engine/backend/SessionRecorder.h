#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/backend/SessionRecording.h"

namespace engine {

// Writes a session as it runs (--record): the header once the application has launched, then
// the line of every frame that differs from the one before (flushed at once, so a recording
// grows with the session) and the end line. While it records, the wall clock the game reads
// (Device::now) is read once before each frame and holds still during it, so that the
// recording can say in which frame it moved.
class SessionRecorder {
public:
    SessionRecorder() = default;
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Creates (or replaces) FILE; false with a message when it cannot.
    bool open(const std::string& path, std::string& error);
    // What the recording starts from; the caller gives the version and the options, the
    // application the store's values.
    SessionRecording& header() { return header_; }
    // Before the application launches: takes the seed and the language as they are set and
    // fixes the clock.
    void start();
    // After the launch: takes the view's frame size and writes the header.
    void begin();
    // Between frames: the application went to the background or came back.
    void noteEvent(SessionRecording::Event event) { events_.push_back(event); }
    // Just before `frame` is stepped by `step`, with its input queued.
    void beforeFrame(long frame, float step);
    // Writes the end line and closes the file. False (logged) when any of it failed.
    bool finish(long lastFrame);

private:
    void write(const std::string& text);

    std::FILE* file_ = nullptr;
    std::string path_;
    bool failed_ = false;
    SessionRecording header_;
    std::vector<SessionRecording::Event> events_;
    bool stepWritten_ = false;
    float step_ = 0;
    long clock_ = 0;
    Size size_;
};

}  // namespace engine
