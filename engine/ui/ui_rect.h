#pragma once
// An axis-aligned rectangle in pixels. Screen rects (draw list, RectTransform::screen_rect) have
// their origin at the bottom left; Gui rects at the top left (see gui.h).
#include "engine/runtime/vector.h"

namespace corvane {

struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 max() const { return {x + width, y + height}; }
  constexpr Vec2 size() const { return {width, height}; }
  constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Min edges inclusive, max edges exclusive, so neighbours never both claim a point.
  constexpr bool contains(Vec2 p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  constexpr bool operator==(const UiRect&) const = default;
};

}  // namespace corvane
