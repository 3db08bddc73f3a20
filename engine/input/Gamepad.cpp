/*
 * Keeps the last known state of a pad's buttons and stick and reports key presses and releases to
 * the sink when that state changes. Face, shoulder, back and start buttons go straight to their
 * key, while d-pad buttons and the stick meet in updateDirection(), which merges both sources into
 * one key per direction. The name lookups at the top work on tables indexed by the enums.
 */
#include "engine/input/Gamepad.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// The three tables are indexed by enum value, so their order must follow PadButton and PadAxis.
// Names stay in lower case because sameIgnoringCase() folds only the name passed in.
constexpr std::array<std::string_view, kPadButtonCount> kButtonNames{
    "a",    "b",      "x",      "y",      "back", "start", "leftshoulder", "rightshoulder",
    "dpup", "dpdown", "dpleft", "dpright"};
constexpr std::array<std::string_view, kPadAxisCount> kAxisNames{"leftx", "lefty"};

constexpr std::array<KeyCode, kPadButtonCount> kButtonKeys{KeyCode::PadA,
                                                           KeyCode::PadB,
                                                           KeyCode::PadX,
                                                           KeyCode::PadY,
                                                           KeyCode::PadBack,
                                                           KeyCode::PadStart,
                                                           KeyCode::PadLeftShoulder,
                                                           KeyCode::PadRightShoulder,
                                                           KeyCode::PadUp,
                                                           KeyCode::PadDown,
                                                           KeyCode::PadLeft,
                                                           KeyCode::PadRight};

template <typename Enum, std::size_t N>
std::optional<Enum> fromName(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (sameIgnoringCase(name, names[i]))
            return static_cast<Enum>(i);
    }
    return std::nullopt;
}

}  // namespace

std::string_view padButtonName(PadButton button) {
    return kButtonNames[static_cast<std::size_t>(button)];
}

std::string_view padAxisName(PadAxis axis) {
    return kAxisNames[static_cast<std::size_t>(axis)];
}

std::optional<PadButton> padButtonFromName(std::string_view name) {
    return fromName<PadButton>(kButtonNames, name);
}

std::optional<PadAxis> padAxisFromName(std::string_view name) {
    return fromName<PadAxis>(kAxisNames, name);
}

void PadKeys::button(PadButton button, bool pressed, const Sink& sink) {
    const auto index = static_cast<std::size_t>(button);
    // A repeated report of the same state sends nothing.
    if (buttons_[index] == pressed)
        return;
    // Stored before the switch because updateDirection() reads it back.
    buttons_[index] = pressed;
    switch (button) {
        case PadButton::DpUp:
            return updateDirection(Up, sink);
        case PadButton::DpDown:
            return updateDirection(Down, sink);
        case PadButton::DpLeft:
            return updateDirection(Left, sink);
        case PadButton::DpRight:
            return updateDirection(Right, sink);
        default:
            sink(kButtonKeys[index], pressed);
    }
}

void PadKeys::axis(PadAxis axis, float value, const Sink& sink) {
    // A NaN or infinite value leaves the stick where it was.
    if (!std::isfinite(value))
        return;
    axes_[static_cast<std::size_t>(axis)] = std::clamp(value, -1.0f, 1.0f);
    const float v = axisValue(axis);
    const Direction negative = axis == PadAxis::LeftX ? Left : Up;
    const Direction positive = axis == PadAxis::LeftX ? Right : Down;
    // Each report updates both directions of the axis, so a stick thrown from 0.8 to -0.8 also
    // releases the positive key.
    for (const auto& [direction, along] : {std::pair{negative, -v}, std::pair{positive, v}}) {
        bool& pushed = stick_[direction];
        // The two thresholds keep a stick near the edge from flickering: 0.5 presses, 0.4 still
        // holds, 0.3 lets go.
        pushed = pushed ? along >= kLetGo : along >= kPush;
        updateDirection(direction, sink);
    }
}

float PadKeys::axisValue(PadAxis axis) const {
    const float v = axes_[static_cast<std::size_t>(axis)];
    // Values outside the dead zone are not rescaled: 0.3 stays 0.3.
    return std::fabs(v) < kDeadZone ? 0.0f : v;
}

void PadKeys::updateDirection(Direction direction, const Sink& sink) {
    // In the order of Direction, which indexes it.
    static constexpr std::array<PadButton, kDirections> kPadButtons{
        PadButton::DpUp, PadButton::DpDown, PadButton::DpLeft, PadButton::DpRight};
    const bool held =
        stick_[direction] || buttons_[static_cast<std::size_t>(kPadButtons[direction])];
    // With d-pad and stick both up, letting go of one changes nothing here; the release is sent
    // when the second lets go.
    if (held == held_[direction])
        return;
    held_[direction] = held;
    sink(kButtonKeys[static_cast<std::size_t>(kPadButtons[direction])], held);
}

}  // namespace engine
