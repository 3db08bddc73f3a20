#pragma once

#include <SDL.h>

#include <array>
#include <vector>

#include "engine/input/Gamepad.h"

namespace engine {

class EventDispatcher;

// The game controllers SDL knows, taken as they are plugged in and let go as they are pulled
// out (each logged), their input merged into the one pad the event dispatcher hears: a button
// is down while any pad holds it, and each stick axis is that of the pad pushed furthest.
// A stick inside the dead zone is at rest and small wobbles are not passed on, so a jittering
// pad queues (and a recording writes) nothing.
class SdlGamepads {
public:
    explicit SdlGamepads(EventDispatcher& dispatcher) : dispatcher_(dispatcher) {}
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // Starts SDL's game controller part (the pads already plugged in come as added events).
    // False, logged, when it cannot: the game plays on without pads.
    bool start();
    // Takes a pad's event; false for any other event.
    bool handle(const SDL_Event& event);
    // Lets go of every button and centres the sticks (the window lost the input).
    void releaseAll();
    std::size_t count() const { return pads_.size(); }

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID id = -1;
        std::array<bool, kPadButtonCount> buttons{};
        std::array<float, kPadAxisCount> axes{};
    };
    void add(int deviceIndex);
    void remove(SDL_JoystickID id);
    Pad* find(SDL_JoystickID id);
    // Queues what changed in the merged pad.
    void merge();

    EventDispatcher& dispatcher_;
    bool started_ = false;
    std::vector<Pad> pads_;
    std::array<bool, kPadButtonCount> buttons_{};
    std::array<float, kPadAxisCount> axes_{};
};

}  // namespace engine
