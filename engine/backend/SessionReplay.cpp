#include "engine/backend/SessionReplay.h"

#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"

namespace engine {

void SessionReplay::setUp(const SessionRecording& recording) {
    Random::seed(recording.seed);
    Device::setClockOverride(recording.clock);
    Device::setLanguageOverride(recording.language);
}

float SessionReplay::beforeFrame(long frame) {
    const auto& frames = recording_.frames;
    // The step runs on from the last frame line; the first line gives it for the frames
    // before it too.
    const std::size_t current = next_ > 0 ? next_ - 1 : 0;
    if (next_ >= frames.size() || frames[next_].number != frame)
        return frames[current].step;
    const SessionRecording::Frame& line = frames[next_++];
    Director* director = Director::getInstance();
    // The hooks ran between the frames, before the clock of this one was read.
    for (const SessionRecording::Event event : line.events) {
        if (event == SessionRecording::Event::Background) {
            application_.applicationDidEnterBackground();
        } else {
            application_.applicationWillEnterForeground();
        }
    }
    if (line.clock)
        Device::setClockOverride(*line.clock);
    if (line.size)
        director->getView()->setFrameSize(line.size->width, line.size->height);
    EventDispatcher* dispatcher = director->getEventDispatcher();
    for (const EventDispatcher::Queued& input : line.input) dispatcher->queue(input);
    return line.step;
}

}  // namespace engine
