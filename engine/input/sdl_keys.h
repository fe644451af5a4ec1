#pragma once
// Maps SDL key codes to the game's keys, for the window front end.
#include <cstdint>
#include <optional>

#include "engine/input/input.h"

namespace corvane {

// sdl_keycode is an SDL_Keycode (event.key.keysym.sym). Keys the game does not use give nullopt.
std::optional<Key> key_from_sdl(int32_t sdl_keycode);

}  // namespace corvane
