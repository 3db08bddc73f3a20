#pragma once

#include <cstddef>

#include "engine/backend/Application.h"
#include "engine/backend/SessionRecording.h"

namespace engine {

// Plays a recorded session back into the game (--replay). setUp() starts the process where
// the session started (seed, clock, language); then, before each frame, beforeFrame() sets the
// clock and the view's frame size the recording gives for it, calls the application's
// background and foreground hooks, queues the frame's input and tells its time step.
class SessionReplay {
public:
    // Before the application launches.
    static void setUp(const SessionRecording& recording);

    SessionReplay(const SessionRecording& recording, Application& application)
        : recording_(recording), application_(application) {}

    float beforeFrame(long frame);
    long lastFrame() const { return recording_.lastFrame; }

private:
    const SessionRecording& recording_;
    Application& application_;
    std::size_t next_ = 0;
};

}  // namespace engine
