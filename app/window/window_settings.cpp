/*
 * Keeps a window's position, size and fullscreen flag as five integers in the store, and computes
 * the icon's pixels. Reading and writing share one range check, so a placement outside it is
 * neither returned nor stored, and a refused write leaves the earlier values in place. The icon is
 * computed separately, pixel by pixel, from the distance to the centre.
 */
#include "app/window/window_settings.h"

#include <algorithm>
#include <cmath>

#include "engine/store/store.h"

namespace corvane::app {

namespace {
// Beyond the sizes --size accepts, the stored numbers are not a window's.
bool plausible(const WindowPlacement& p) {
  constexpr int kFar = 100000;
  return p.width >= 160 && p.height >= 120 && p.width <= 16384 && p.height <= 16384 &&
         std::abs(p.x) <= kFar && std::abs(p.y) <= kFar;
}

void set_if_changed(Store& store, const char* key, int32_t value) {
  // The presence test comes first so that a missing key is still written when its value equals
  // what get_int reports for it.
  if (!store.has_key(key) || store.get_int(key) != value) store.set_int(key, value);
}
}  // namespace

std::optional<WindowPlacement> stored_placement(const Store& store) {
  // Only the size is required: a missing x or y reads as 0 and a missing fullscreen key means
  // windowed.
  if (!store.has_key(kWindowWidthKey) || !store.has_key(kWindowHeightKey)) return std::nullopt;
  WindowPlacement p;
  p.x = store.get_int(kWindowXKey, 0);
  p.y = store.get_int(kWindowYKey, 0);
  p.width = store.get_int(kWindowWidthKey, 0);
  p.height = store.get_int(kWindowHeightKey, 0);
  p.fullscreen = store.get_int(kWindowFullscreenKey, 0) == 1;
  if (!plausible(p)) return std::nullopt;
  return p;
}

void store_placement(Store& store, const WindowPlacement& p) {
  if (!plausible(p)) return;
  set_if_changed(store, kWindowXKey, p.x);
  set_if_changed(store, kWindowYKey, p.y);
  set_if_changed(store, kWindowWidthKey, p.width);
  set_if_changed(store, kWindowHeightKey, p.height);
  set_if_changed(store, kWindowFullscreenKey, p.fullscreen ? 1 : 0);
}

std::vector<uint8_t> window_icon(int side) {
  if (side <= 0) return {};
  std::vector<uint8_t> rgba(static_cast<size_t>(side) * static_cast<size_t>(side) * 4);
  const float c = (static_cast<float>(side) - 1) / 2;
  const float r = static_cast<float>(side) / 2;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const float dx = static_cast<float>(x) - c, dy = static_cast<float>(y) - c;
      const float d = std::sqrt(dx * dx + dy * dy) / r;  // 0 centre, 1 edge
      // Olive disc, a pale ring, a cross with a gap at its centre and a red dot.
      uint8_t px[4] = {0, 0, 0, 0};
      auto paint = [&px](uint8_t red, uint8_t green, uint8_t blue) {
        px[0] = red, px[1] = green, px[2] = blue, px[3] = 255;
      };
      const float line = 1.2f / r;
      const bool on_cross = (std::abs(dx) <= 1.0f || std::abs(dy) <= 1.0f) && d > 0.18f && d < 0.8f;
      // Later paints cover earlier ones, and pixels that no test reaches stay fully transparent.
      if (d <= 1.0f) paint(74, 82, 48);
      if (std::abs(d - 0.62f) <= line) paint(232, 226, 196);
      if (on_cross) paint(232, 226, 196);
      if (d <= 0.1f) paint(210, 52, 40);
      std::copy(px, px + 4, rgba.begin() + (static_cast<size_t>(y) * side + x) * 4);
    }
  }
  return rgba;
}

}  // namespace corvane::app
