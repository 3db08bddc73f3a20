/*
 * Turns SDL's mouse, key and controller events into touches, hovers, keys and pad input on the
 * director's event dispatcher. handle() offers each event to the gamepads first and then sorts the
 * rest by type. pressed_ remembers whether a touch is under way, so that every Moved, Ended or
 * Cancelled follows a Began; cancel() ends that touch and releases whatever is held.
 */
#include "engine/backend/SdlInput.h"

#include <SDL.h>

#include "engine/backend/SdlKeys.h"
#include "engine/backend/SdlWindowView.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"

namespace engine {

// gamepads_ is built from director_, which works because the class declares director_ before it.
SdlInput::SdlInput(const SdlWindowView& view)
    : view_(view), director_(Director::getInstance()), gamepads_(*director_->getEventDispatcher()) {
    gamepads_.start();
}

bool SdlInput::handle(const SDL_Event& event, bool inBackground) {
    if (gamepads_.handle(event))
        return true;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && !pressed_ && !inBackground) {
                pressed_ = true;
                touch(TouchPhase::Began, event.button.x, event.button.y);
            }
            return true;
        case SDL_MOUSEMOTION:
            if (pressed_) {
                touch(TouchPhase::Moved, event.motion.x, event.motion.y);
            } else if (director_->getEventDispatcher()->onPointer && !inBackground) {
                director_->getEventDispatcher()->queueHover(
                    view_.windowToDesign(event.motion.x, event.motion.y));
            }
            return true;
        case SDL_MOUSEBUTTONUP:
            // A button release with no touch under way, as after cancel(), queues nothing.
            if (event.button.button == SDL_BUTTON_LEFT && pressed_) {
                pressed_ = false;
                touch(TouchPhase::Ended, event.button.x, event.button.y);
            }
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key is one press; the game times holds itself.
            const KeyCode key = keyFromSdl(event.key.keysym.sym);
            const bool pressed = event.type == SDL_KEYDOWN;
            // Presses are dropped in the background but releases pass, so a key held while the
            // window goes back does not stay down.
            if (key != KeyCode::Unknown && !event.key.repeat && !(pressed && inBackground))
                director_->getEventDispatcher()->queueKey(key, pressed);
            return true;
        }
        default:
            return false;
    }
}

void SdlInput::cancel() {
    if (pressed_) {
        // Cleared here so that the later release of the button does not send an Ended after the
        // Cancelled.
        pressed_ = false;
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        touch(TouchPhase::Cancelled, x, y);
    }
    director_->getEventDispatcher()->queueReleaseOfHeldKeys();
    gamepads_.releaseAll();
}

void SdlInput::touch(TouchPhase phase, int x, int y) {
    director_->getEventDispatcher()->queueTouch(phase, view_.windowToDesign(x, y));
}

}  // namespace engine
