/*
 * Sits between the run loop and an optional recorder and replay, settling each frame's step and
 * the exit code.
 */
#include "engine/backend/SessionDriver.h"

#include "engine/backend/SessionRecorder.h"

namespace engine {

SessionDriver::SessionDriver(const RunScript& script, Application& application)
    : recorder_(script.recorder) {
    if (script.replay)
        replay_.emplace(*script.replay, application);
    if (recorder_)
        recorder_->begin();
}

float SessionDriver::beforeFrame(long frame, float ownStep) {
    // The replay goes first because it queues input and may resize the view, which the recorder
    // then reads.
    const float step = replay_ ? replay_->beforeFrame(frame) : ownStep;
    if (recorder_)
        recorder_->beforeFrame(frame, step);
    return step;
}

void SessionDriver::noteEvent(SessionRecording::Event event) {
    if (recorder_)
        recorder_->noteEvent(event);
}

int SessionDriver::finish(long lastFrame, int exitCode) {
    const bool recorded = !recorder_ || recorder_->finish(lastFrame);
    // A nonzero exit code is kept.
    return exitCode == 0 && !recorded ? 1 : exitCode;
}

}  // namespace engine
