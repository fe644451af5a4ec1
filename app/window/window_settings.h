#pragma once
// The window as the player left it, kept in the player's store beside the rest of the settings,
// and the game's icon.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/window_front_end.h"

namespace corvane {
class Store;
}

namespace corvane::app {

inline constexpr const char* kWindowXKey = "window_x";
inline constexpr const char* kWindowYKey = "window_y";
inline constexpr const char* kWindowWidthKey = "window_width";
inline constexpr const char* kWindowHeightKey = "window_height";
inline constexpr const char* kWindowFullscreenKey = "window_fullscreen";

// Nullopt when nothing was stored, or a size no window could have.
std::optional<WindowPlacement> stored_placement(const Store& store);
// Writes only the keys that changed, so a still window costs no write.
void store_placement(Store& store, const WindowPlacement& placement);

// A square RGBA picture of `side` pixels: a sight ring over the game's olive, drawn here.
std::vector<uint8_t> window_icon(int side);

}  // namespace corvane::app
