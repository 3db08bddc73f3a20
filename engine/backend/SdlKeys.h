#pragma once

#include <cstdint>

#include "engine/input/KeyCode.h"

namespace engine {

// The engine's key for an SDL key symbol (SDL_Keycode); Unknown for keys the engine leaves out.
KeyCode keyFromSdl(std::int32_t sdlKey);

}  // namespace engine
