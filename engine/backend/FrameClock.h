#pragma once

namespace engine {

// The time step of each frame of a window. A frame shown on time (within half a frame
// interval of one interval after the game's clock) steps the game by exactly one interval, as
// a headless run does, so that the game's time runs in even steps and a recorded session
// writes only the frames that were late; any other frame steps by the time that has passed,
// at most kMaxStep (the rest of a longer stall is dropped). So the game's time never drifts
// from the wall clock by more than half a frame.
class FrameClock {
public:
    static constexpr double kMaxStep = 0.25;

    explicit FrameClock(double now) : time_(now) {}

    // Starts over at `now`: the time the loop waited (in the background) does not count.
    void restart(double now) { time_ = now; }
    // The step of a frame shown at `now` when frames are due every `interval` seconds.
    float step(double now, double interval);

private:
    double time_;  // how far the game has been stepped, on the wall clock
};

}  // namespace engine
