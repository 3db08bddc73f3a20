/*
 * Keeps the state of every open game controller and turns SDL's controller events into changes of
 * one merged pad. handle() records an event in the Pad it belongs to, then merge() compares the
 * combined state of all pads with what was last queued and sends only the differences to the
 * dispatcher. Unplugging a pad and releaseAll() go through merge() as well, so releases reach the
 * game the same way as presses. start() has to succeed before SDL delivers controller events.
 */
#include "engine/backend/SdlGamepads.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"

namespace engine {

namespace {

// Steps of the stick passed on: finer wobbles are noise.
constexpr float kAxisStep = 0.01f;

// Buttons without an engine counterpart, such as a click of the stick, give nullopt and handle()
// then changes nothing.
std::optional<PadButton> buttonOf(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpRight;
        default: return std::nullopt;
    }
}

// Only the left stick is passed on; the right stick and the triggers give nullopt.
std::optional<PadAxis> axisOf(Uint8 sdlAxis) {
    switch (sdlAxis) {
        case SDL_CONTROLLER_AXIS_LEFTX: return PadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY: return PadAxis::LeftY;
        default: return std::nullopt;
    }
}

// The stick as passed on: 0 inside the dead zone, else in steps of kAxisStep.
float steadied(float value) {
    if (std::fabs(value) < PadKeys::kDeadZone)
        return 0;
    // For example 0.234 becomes 0.23, so a wobble from 0.234 to 0.232 gives the same value and
    // merge() queues nothing.
    return std::round(value / kAxisStep) * kAxisStep;
}

}  // namespace

SdlGamepads::~SdlGamepads() {
    // The controllers are closed while the subsystem that owns them is still running.
    for (Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
    if (started_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlGamepads::start() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        log("PAD: no game controllers (%s); the keyboard and the mouse play", SDL_GetError());
        return false;
    }
    started_ = true;
    return true;
}

bool SdlGamepads::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            add(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            remove(event.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            // An event from a pad that is not open, or for an unmapped button, is still reported
            // as taken but changes no state.
            Pad* pad = find(event.cbutton.which);
            const auto button = buttonOf(event.cbutton.button);
            if (pad != nullptr && button) {
                pad->buttons[static_cast<std::size_t>(*button)] =
                    event.type == SDL_CONTROLLERBUTTONDOWN;
                merge();
            }
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            Pad* pad = find(event.caxis.which);
            const auto axis = axisOf(event.caxis.axis);
            if (pad != nullptr && axis) {
                // SDL's axis runs from -32768 to 32767, so the lowest value divides to slightly
                // below -1 and is clamped.
                pad->axes[static_cast<std::size_t>(*axis)] =
                    std::clamp(static_cast<float>(event.caxis.value) / 32767.0f, -1.0f, 1.0f);
                merge();
            }
            return true;
        }
        default:
            return false;
    }
}

// An added event carries a device index, which shifts as pads come and go, while later events
// carry the instance id. The id is therefore read from the opened controller and kept in the Pad.
void SdlGamepads::add(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        log("PAD: cannot open game controller %d: %s", deviceIndex, SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (find(id) != nullptr) {
        // Already taken (SDL tells of the pads plugged in before it started, once more).
        SDL_GameControllerClose(controller);
        return;
    }
    Pad pad;
    pad.controller = controller;
    pad.id = id;
    pads_.push_back(pad);
    const char* name = SDL_GameControllerName(controller);
    log("PAD: %s connected (%zu in all)", name ? name : "a game controller", pads_.size());
}

void SdlGamepads::remove(SDL_JoystickID id) {
    const auto it = std::find_if(pads_.begin(), pads_.end(),
                                 [id](const Pad& pad) { return pad.id == id; });
    if (it == pads_.end())
        return;
    // The name belongs to the controller, so it is read and logged before the close. The pad is
    // still in the list here, hence the minus one in the count.
    const char* name = SDL_GameControllerName(it->controller);
    log("PAD: %s removed (%zu left)", name ? name : "a game controller", pads_.size() - 1);
    SDL_GameControllerClose(it->controller);
    pads_.erase(it);
    // What it held is let go.
    merge();
}

// The pointer goes into pads_ and holds only until a pad is added or removed.
SdlGamepads::Pad* SdlGamepads::find(SDL_JoystickID id) {
    for (Pad& pad : pads_) {
        if (pad.id == id)
            return &pad;
    }
    return nullptr;
}

// The pads stay open; a stick that is still pushed counts as centred until SDL reports its next
// movement.
void SdlGamepads::releaseAll() {
    for (Pad& pad : pads_) {
        pad.buttons.fill(false);
        pad.axes.fill(0);
    }
    merge();
}

void SdlGamepads::merge() {
    for (int i = 0; i < kPadButtonCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const bool held = std::any_of(pads_.begin(), pads_.end(),
                                      [index](const Pad& pad) { return pad.buttons[index]; });
        // If two pads hold A and one lets go, held stays true and nothing is queued; the release
        // goes out when the second lets go.
        if (held != buttons_[index]) {
            buttons_[index] = held;
            dispatcher_.queuePadButton(static_cast<PadButton>(i), held);
        }
    }
    for (int i = 0; i < kPadAxisCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        float furthest = 0;
        for (const Pad& pad : pads_) {
            // The sign is kept: 0.5 on one pad and -0.8 on another give -0.8. On a tie the earlier
            // pad wins, and with no pads the axis rests at 0.
            if (std::fabs(pad.axes[index]) > std::fabs(furthest))
                furthest = pad.axes[index];
        }
        const float value = steadied(furthest);
        if (value != axes_[index]) {
            axes_[index] = value;
            dispatcher_.queuePadAxis(static_cast<PadAxis>(i), value);
        }
    }
}

}  // namespace engine
