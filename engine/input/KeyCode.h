#pragma once

#include <string>
#include <string_view>

namespace engine {

// The keys the engine passes on; every other key of the keyboard is left out. Both Alt keys
// are one `Alt`, both Shift keys one `Shift`, both Enter keys one `Enter`. The Pad keys are a
// gamepad's buttons as the game hears them (PadKeys makes them, every pad and both the d-pad
// and the left stick for the four directions).
enum class KeyCode {
    Unknown,
    Left,
    Right,
    Up,
    Down,
    A,
    D,
    P,
    Space,
    Tab,
    Escape,
    Enter,
    F11,
    Alt,
    Shift,
    PageUp,
    PageDown,
    PadA,
    PadB,
    PadX,
    PadY,
    PadBack,
    PadStart,
    PadLeftShoulder,
    PadRightShoulder,
    PadUp,
    PadDown,
    PadLeft,
    PadRight,
};

// Names as input scripts write them: "left", "right", "up", "down", "a", "d", "p", "space",
// "tab", "escape", "enter", "f11", "alt", "shift", "pageup", "pagedown". Unknown has the name
// "unknown" and is never parsed; a Pad key is named "pad " and its button ("pad a", "pad up"),
// for messages only: scripts and recordings write the pad's own input (engine/input/Gamepad.h).
std::string_view keyName(KeyCode key);
// A keyboard key; ignores case; "esc" and "return" are also taken. Unknown for anything else.
KeyCode keyFromName(std::string_view name);
bool isPadKey(KeyCode key);
// Whether an input script's `name` is `known` (a name in lower case), whatever the case of
// `name`.
bool sameIgnoringCase(std::string_view name, std::string_view known);

}  // namespace engine
