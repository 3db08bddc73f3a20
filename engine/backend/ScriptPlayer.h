#pragma once

#include <cstddef>

#include "engine/backend/RunScript.h"

namespace engine {

// Plays a RunScript frame by frame for a run loop: touches and keys go to the director's event
// dispatcher before their frame is stepped, screenshots and dumps are saved after it (and the
// actions frozen). A named
// node that is not on screen, a screenshot or a dump that cannot be written is logged and
// remembered; the run goes on and the exit code tells.
class ScriptPlayer {
public:
    // A dump that could not be written or a node that was not found.
    static constexpr int kBadRun = 2;
    // A screenshot that could not be saved.
    static constexpr int kNoScreenshot = 1;

    explicit ScriptPlayer(const RunScript& script) : script_(script) {}

    void queueInputFor(long frame);
    // Screenshots and dumps of the frame just stepped, and the freeze.
    void afterFrame(long frame);
    bool isLastFrame(long frame) const { return script_.frames > 0 && frame >= script_.frames; }
    // At the end of the run: names every screenshot and dump the run ended before (the game
    // quit first) and gives the exit code, 0 when everything the script asked for happened.
    int finish();

private:
    // False when the touch is to be left out.
    bool resolve(const RunScript::ScriptedTouch& touch, Vec2& point);

    const RunScript& script_;
    std::size_t nextTouch_ = 0;
    std::size_t nextKey_ = 0;
    std::size_t nextPad_ = 0;
    std::size_t nextShot_ = 0;
    std::size_t nextDump_ = 0;
    // The line and point of the last began played, where the end of its tap goes.
    int tapLine_ = 0;
    Vec2 tapPoint_;
    int screenshotsFailed_ = 0;
    int dumpsFailed_ = 0;
    int nodesMissing_ = 0;
};

}  // namespace engine
