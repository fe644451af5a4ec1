#pragma once
// The root of a piece of retained UI. It fills the screen and scales its contents from a
// reference resolution: scale = 2^lerp(log2(w / ref.x), log2(h / ref.y), match), the mainstream
// "match width or height" rule (match 0 follows the width, 1 the height, 0.5 between). The
// "expand" mode instead takes the smaller of the two ratios, so the reference rect always fits:
// at any aspect ratio the canvas is at least the reference size in both directions.
// Canvases paint by sort_order (higher on top), then in hierarchy order. A canvas inside another
// keeps its parent's scale and lays out like any child, but paints in its own sort_order.
#include "engine/runtime/registry.h"

namespace corvane {

// Int-coded in content, as "screen_match_mode".
enum class ScreenMatchMode : int32_t { MatchWidthOrHeight = 0, Expand = 1 };

class Canvas : public Component {
  CORVANE_COMPONENT(Canvas)
 public:
  static void describe(ComponentDescriber<Canvas>& d);

  Vec2 reference_resolution{1280, 720};
  int32_t sort_order = 0;
  float match_width_or_height = 0.5f;
  int32_t screen_match_mode = static_cast<int32_t>(ScreenMatchMode::MatchWidthOrHeight);

  // Canvas units to pixels for a screen of that size.
  float scale_for(Vec2 screen) const;
  // For this world's screen (UiSystem::screen_size).
  float scale_factor() const;
};

}  // namespace corvane
