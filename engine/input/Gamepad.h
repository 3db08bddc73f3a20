#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/input/KeyCode.h"

namespace engine {

// A gamepad's buttons and sticks as the engine takes them: the layout of SDL's game controller
// (A at the bottom of the four face buttons, B on the right), whatever the pad's own labels.
enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DpUp,
    DpDown,
    DpLeft,
    DpRight,
};
constexpr int kPadButtonCount = 12;

// The left stick; -1 is left (x) or up (y), as SDL reports them.
enum class PadAxis { LeftX, LeftY };
constexpr int kPadAxisCount = 2;

// Names as input scripts and recordings write them: "a", "b", "x", "y", "back", "start",
// "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright"; "leftx", "lefty".
std::string_view padButtonName(PadButton button);
std::string_view padAxisName(PadAxis axis);
// Ignore case; nothing for other names.
std::optional<PadButton> padButtonFromName(std::string_view name);
std::optional<PadAxis> padAxisFromName(std::string_view name);

// Turns the pad's buttons and stick into the Pad keys the game hears: a button is its key
// (the d-pad's are PadUp, PadDown, PadLeft, PadRight), and the stick pushed past kPush in a
// direction holds that direction's key too, until it comes back inside kLetGo. A direction is
// held while its d-pad button or the stick holds it, so the two together are one press. A
// stick inside kDeadZone is at rest: a worn pad's jitter about the middle moves nothing.
class PadKeys {
public:
    static constexpr float kDeadZone = 0.25f;
    static constexpr float kPush = 0.5f;
    static constexpr float kLetGo = 0.35f;

    // Hears each key pressed (true) or released (false).
    using Sink = std::function<void(KeyCode, bool)>;

    void button(PadButton button, bool pressed, const Sink& sink);
    // value from -1 to 1 (clamped).
    void axis(PadAxis axis, float value, const Sink& sink);
    // The stick's position with the dead zone taken out: 0 inside it.
    float axisValue(PadAxis axis) const;

private:
    enum Direction { Up, Down, Left, Right, kDirections };
    void updateDirection(Direction direction, const Sink& sink);

    std::array<bool, kPadButtonCount> buttons_{};
    std::array<float, kPadAxisCount> axes_{};
    std::array<bool, kDirections> stick_{};
    std::array<bool, kDirections> held_{};
};

}  // namespace engine
