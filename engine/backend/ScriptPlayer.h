#pragma once

#include <cstddef>

#include "engine/backend/RunScript.h"

namespace engine {

// Plays a RunScript frame by frame for a run loop: touches go to the director's event
// dispatcher before their frame is stepped, screenshots are saved after it.
class ScriptPlayer {
public:
    explicit ScriptPlayer(const RunScript& script) : script_(script) {}

    void queueTouchesFor(long frame);
    // Saves the screenshots of `frame`; a failure is logged and remembered.
    void takeScreenshotsFor(long frame);
    bool isLastFrame(long frame) const { return script_.frames > 0 && frame >= script_.frames; }
    bool allScreenshotsSaved() const { return screenshotsFailed_ == 0; }

private:
    const RunScript& script_;
    std::size_t nextTouch_ = 0;
    std::size_t nextShot_ = 0;
    int screenshotsFailed_ = 0;
};

}  // namespace engine
