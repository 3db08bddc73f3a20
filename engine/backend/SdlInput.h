#pragma once

#include "engine/backend/SdlGamepads.h"
#include "engine/input/Touch.h"

union SDL_Event;

namespace engine {

class Director;
class SdlWindowView;

// SDL's input events for the game, in a desktop window and in the browser alike: the left
// mouse button is the one touch (a finger on a touch screen arrives as that button too), the
// keys the engine knows (SdlKeys) and the game controllers (SdlGamepads, hot-plugged) go
// through the director's event dispatcher; the mouse moving with no button held is passed on
// while the dispatcher has someone listening (onPointer).
class SdlInput {
public:
    explicit SdlInput(const SdlWindowView& view);

    // Takes a mouse, key or pad event; false for any other event. In the background a touch or
    // a key press does not begin (their ends still arrive).
    bool handle(const SDL_Event& event, bool inBackground);
    // Going to the background: a touch in progress is cancelled, held keys and pad buttons are
    // released.
    void cancel();

private:
    void touch(TouchPhase phase, int x, int y);

    const SdlWindowView& view_;
    Director* director_;
    bool pressed_ = false;
    SdlGamepads gamepads_;
};

}  // namespace engine
