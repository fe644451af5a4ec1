/*
 * Derives a single UI scale from the screen size relative to the reference resolution.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/world.h"
#include "engine/ui/ui_system.h"

namespace corvane {

CORVANE_REGISTER_COMPONENT(Canvas);

void Canvas::describe(ComponentDescriber<Canvas>& d) {
  d.field<&Canvas::reference_resolution>("reference_resolution")
      .field<&Canvas::sort_order>("sort_order")
      .field<&Canvas::match_width_or_height>("match_width_or_height")
      .field<&Canvas::screen_match_mode>("screen_match_mode");
}

float Canvas::scale_for(Vec2 screen) const {
  // Negated so that NaN sizes also give 1, like zero or negative ones.
  if (!(reference_resolution.x > 0 && reference_resolution.y > 0 && screen.x > 0 && screen.y > 0))
    return 1.0f;
  const float lw = std::log2(screen.x / reference_resolution.x);
  const float lh = std::log2(screen.y / reference_resolution.y);
  // The smaller ratio keeps the whole reference area on screen.
  if (screen_match_mode == static_cast<int32_t>(ScreenMatchMode::Expand))
    return std::exp2(std::min(lw, lh));
  // Blending logs lets opposite ratios cancel: width doubled and height halved at 0.5 gives 1, not
  // 1.25.
  return std::exp2(lerp(lw, lh, match_width_or_height));
}

float Canvas::scale_factor() const {
  return scale_for(UiSystem::screen_size_of(world()));
}

}  // namespace corvane
