/*
 * Translates between key codes and their names through one table, read forwards by keyName() and
 * backwards by keyFromName(). The name comparison is shared with the gamepad's name lookups.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>
#include <utility>

namespace engine {

namespace {

// Searched by code or name, so the order of the rows is free, but the names must be in lower case.
constexpr std::array<std::pair<KeyCode, std::string_view>, 29> kNames{{
    {KeyCode::Unknown, "unknown"},
    {KeyCode::Left, "left"},
    {KeyCode::Right, "right"},
    {KeyCode::Up, "up"},
    {KeyCode::Down, "down"},
    {KeyCode::A, "a"},
    {KeyCode::D, "d"},
    {KeyCode::P, "p"},
    {KeyCode::Space, "space"},
    {KeyCode::Tab, "tab"},
    {KeyCode::Escape, "escape"},
    {KeyCode::Enter, "enter"},
    {KeyCode::F11, "f11"},
    {KeyCode::Alt, "alt"},
    {KeyCode::Shift, "shift"},
    {KeyCode::PageUp, "pageup"},
    {KeyCode::PageDown, "pagedown"},
    {KeyCode::PadA, "pad a"},
    {KeyCode::PadB, "pad b"},
    {KeyCode::PadX, "pad x"},
    {KeyCode::PadY, "pad y"},
    {KeyCode::PadBack, "pad back"},
    {KeyCode::PadStart, "pad start"},
    {KeyCode::PadLeftShoulder, "pad leftshoulder"},
    {KeyCode::PadRightShoulder, "pad rightshoulder"},
    {KeyCode::PadUp, "pad up"},
    {KeyCode::PadDown, "pad down"},
    {KeyCode::PadLeft, "pad left"},
    {KeyCode::PadRight, "pad right"},
}};

}  // namespace

bool sameIgnoringCase(std::string_view name, std::string_view known) {
    // Equal lengths also keep known[i] within bounds below.
    if (name.size() != known.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // The cast matters because std::tolower is undefined for negative char values other than
        // EOF.
        if (std::tolower(static_cast<unsigned char>(name[i])) != known[i])
            return false;
    }
    return true;
}

std::string_view keyName(KeyCode key) {
    for (const auto& [code, name] : kNames) {
        if (code == key)
            return name;
    }
    return "unknown";
}

KeyCode keyFromName(std::string_view name) {
    // Aliases are tested apart from the table, so keyName() still gives "escape" and "enter".
    if (sameIgnoringCase(name, "esc"))
        return KeyCode::Escape;
    if (sameIgnoringCase(name, "return"))
        return KeyCode::Enter;
    for (const auto& [code, known] : kNames) {
        // Pad rows are skipped, so "pad a" gives Unknown.
        if (code != KeyCode::Unknown && !isPadKey(code) && sameIgnoringCase(name, known))
            return code;
    }
    return KeyCode::Unknown;
}

bool isPadKey(KeyCode key) {
    // Relies on the Pad keys standing together in KeyCode, from PadA to PadRight; one added
    // outside that range would count as a keyboard key.
    return key >= KeyCode::PadA && key <= KeyCode::PadRight;
}

}  // namespace engine
