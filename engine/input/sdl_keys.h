#pragma once
// Maps SDL key codes and controller buttons and axes to the game's, for the window front end.
#include <cstdint>
#include <optional>

#include "engine/input/input.h"

namespace corvane {

// sdl_keycode is an SDL_Keycode (event.key.keysym.sym). Keys the game does not use give nullopt.
std::optional<Key> key_from_sdl(int32_t sdl_keycode);

// SDL_GameControllerButton and SDL_GameControllerAxis values; others give nullopt.
std::optional<PadButton> pad_button_from_sdl(int sdl_button);
std::optional<PadAxis> pad_axis_from_sdl(int sdl_axis);
// An SDL axis reading (-32768..32767, sticks y down) as the game reads it (-1..1, y up).
float pad_axis_value_from_sdl(PadAxis axis, int16_t raw);

}  // namespace corvane
