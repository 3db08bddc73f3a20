#pragma once

#include <optional>

#include "engine/backend/Application.h"
#include "engine/backend/RunScript.h"
#include "engine/backend/SessionRecording.h"
#include "engine/backend/SessionReplay.h"

namespace engine {

class SessionRecorder;

// The part of a run loop a recorded or replayed session takes (RunScript::recorder and
// RunScript::replay): before each frame it gives the frame's time step (the recording's in a
// replay, the loop's own otherwise) and lets the recorder note the frame; at the end it writes
// the recording's end line. With neither it passes the loop's own steps through.
class SessionDriver {
public:
    // After the application has launched.
    SessionDriver(const RunScript& script, Application& application);

    bool isReplaying() const { return replay_.has_value(); }
    // The frame's time step, with the frame's input queued.
    float beforeFrame(long frame, float ownStep);
    // The application went to the background or came back (not in a replay: there the
    // recording says when).
    void noteEvent(SessionRecording::Event event);
    // The run's exit code: `exitCode`, or 1 when the recording could not be written whole.
    int finish(long lastFrame, int exitCode);

private:
    SessionRecorder* recorder_;
    std::optional<SessionReplay> replay_;
};

}  // namespace engine
