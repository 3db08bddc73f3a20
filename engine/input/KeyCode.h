#pragma once

#include <string>
#include <string_view>

namespace engine {

// The keys the engine passes on; every other key of the keyboard is left out. Both Alt keys
// are one `Alt`, both Enter keys one `Enter`.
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
};

// Names as input scripts write them: "left", "right", "up", "down", "a", "d", "p", "space",
// "tab", "escape", "enter", "f11", "alt". Unknown has the name "unknown" and is never parsed.
std::string_view keyName(KeyCode key);
// Ignores case; "esc" and "return" are also taken. Unknown for anything else.
KeyCode keyFromName(std::string_view name);

}  // namespace engine
