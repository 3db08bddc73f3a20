/*
 * Turns a running session into text lines by comparing each frame with what was last written.
 * Calls go open(), start(), begin(), then beforeFrame() for each frame and finish(). The step,
 * clock and size last written are kept as members, and a frame that changes none of them and has
 * no events or input leaves no line.
 */
#include "engine/backend/SessionRecorder.h"

#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"

namespace engine {

SessionRecorder::~SessionRecorder() {
    if (file_)
        std::fclose(file_);
}

bool SessionRecorder::open(const std::string& path, std::string& error) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = "cannot write the recording '" + path + "'";
        return false;
    }
    path_ = path;
    return true;
}

// The clock is fixed here so that the launch reads the same second the header will give.
void SessionRecorder::start() {
    header_.seed = Random::getSeed();
    header_.language = Device::getLanguageTag();
    clock_ = static_cast<long>(std::time(nullptr));
    header_.clock = clock_;
    Device::setClockOverride(clock_);
}

void SessionRecorder::begin() {
    size_ = Director::getInstance()->getView()->getFrameSize();
    header_.size = size_;
    write(header_.headerText());
}

void SessionRecorder::beforeFrame(long frame, float step) {
    SessionRecording::Frame line;
    line.number = frame;
    // The first frame writes its step even if it equals the initial 0, since parse() refuses a
    // first frame line without one.
    if (!stepWritten_ || step != step_) {
        line.newStep = true;
        line.step = step;
        step_ = step;
        stepWritten_ = true;
    }
    const long now = static_cast<long>(std::time(nullptr));
    if (now != clock_) {
        clock_ = now;
        Device::setClockOverride(now);
        line.clock = now;
    }
    const Size size = Director::getInstance()->getView()->getFrameSize();
    if (size.width != size_.width || size.height != size_.height) {
        size_ = size;
        line.size = size;
    }
    // The swap also empties events_, so an event is written with one frame and not again.
    line.events.swap(events_);
    line.input = Director::getInstance()->getEventDispatcher()->getQueuedInput();
    if (line.newStep || line.clock || line.size || !line.events.empty() || !line.input.empty())
        write(SessionRecording::frameLine(line));
}

bool SessionRecorder::finish(long lastFrame) {
    write(SessionRecording::endLine(lastFrame));
    // The file is closed even after a failed write, but a failure is logged once.
    if (file_ && std::fclose(file_) != 0 && !failed_) {
        log("RECORD: cannot finish the recording %s", path_.c_str());
        failed_ = true;
    }
    file_ = nullptr;
    if (!failed_)
        log("RECORD: %ld frames recorded to %s", lastFrame, path_.c_str());
    return !failed_;
}

void SessionRecorder::write(const std::string& text) {
    if (failed_ || !file_)
        return;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() ||
        std::fflush(file_) != 0) {
        log("RECORD: writing the recording %s failed; the rest of the session is not recorded",
            path_.c_str());
        failed_ = true;
    }
}

}  // namespace engine
