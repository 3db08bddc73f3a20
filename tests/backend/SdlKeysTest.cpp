/*
 * Checks the translation of SDL key codes into the engine's own, running each pair of one table
 * through keyFromSdl.
 */
#include "engine/backend/SdlKeys.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using engine::KeyCode;

// Every key the game binds, both Alt, both Shift and both Enter keys as one, and nothing else.
TEST(SdlKeysTest, TheBoundKeysAndNoOthers) {
    // A newly bound key needs a row here. The Unknown rows are samples of unbound keys, some of
    // them neighbours of bound ones, such as F10 beside F11.
    const std::pair<SDL_Keycode, KeyCode> cases[] = {
        {SDLK_LEFT, KeyCode::Left},
        {SDLK_RIGHT, KeyCode::Right},
        {SDLK_UP, KeyCode::Up},
        {SDLK_DOWN, KeyCode::Down},
        {SDLK_a, KeyCode::A},
        {SDLK_d, KeyCode::D},
        {SDLK_p, KeyCode::P},
        {SDLK_SPACE, KeyCode::Space},
        {SDLK_TAB, KeyCode::Tab},
        {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_RETURN, KeyCode::Enter},
        {SDLK_KP_ENTER, KeyCode::Enter},
        {SDLK_F11, KeyCode::F11},
        {SDLK_LALT, KeyCode::Alt},
        {SDLK_RALT, KeyCode::Alt},
        {SDLK_b, KeyCode::Unknown},
        {SDLK_F10, KeyCode::Unknown},
        {SDLK_LSHIFT, KeyCode::Shift},
        {SDLK_RSHIFT, KeyCode::Shift},
        {SDLK_PAGEUP, KeyCode::PageUp},
        {SDLK_PAGEDOWN, KeyCode::PageDown},
        {SDLK_LCTRL, KeyCode::Unknown},
        {SDLK_HOME, KeyCode::Unknown},
    };
    for (const auto& [sdl, key] : cases) {
        // EXPECT lets the loop go on after a mismatch, so one run names every wrong key.
        EXPECT_EQ(engine::keyFromSdl(sdl), key) << SDL_GetKeyName(sdl);
    }
}

}  // namespace
