/*
 * Maps SDL key symbols to the engine's keys in a single switch, folding keys that mean the same
 * into one.
 */
#include "engine/backend/SdlKeys.h"

#include <SDL.h>

namespace engine {

KeyCode keyFromSdl(std::int32_t sdlKey) {
    // Symbols follow the keyboard layout, so SDLK_a is the key that types an a, wherever it sits.
    switch (sdlKey) {
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_a:
            return KeyCode::A;
        case SDLK_d:
            return KeyCode::D;
        case SDLK_p:
            return KeyCode::P;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Enter;
        case SDLK_F11:
            return KeyCode::F11;
        // Left and right give the same key, so nothing past this point can tell them apart.
        case SDLK_LALT:
        case SDLK_RALT:
            return KeyCode::Alt;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return KeyCode::Shift;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        // SdlInput checks for Unknown and queues nothing for it.
        default:
            return KeyCode::Unknown;
    }
}

}  // namespace engine
