#pragma once
// The rect of a UI object within its parent's rect, as in mainstream UI toolkits:
//   anchors (anchor_min, anchor_max: fractions of the parent rect) give a reference box;
//   size_delta is added to the box's size; the pivot (fraction of the own rect) sits at the
//   box's pivot point plus anchored_position. Units are canvas units (pixels at the reference
//   resolution). The object's Transform local_scale (x, y) scales the rect and its children about
//   the pivot; rotation and the Transform's position are not used by UI.
#include "engine/runtime/registry.h"
#include "engine/ui/ui_rect.h"

namespace corvane {

class RectTransform : public Component {
  CORVANE_COMPONENT(RectTransform)
 public:
  static void describe(ComponentDescriber<RectTransform>& d);

  Vec2 anchor_min{0.5f, 0.5f};
  Vec2 anchor_max{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchored_position{0, 0};
  Vec2 size_delta{100, 100};

  // In screen pixels, bottom-left origin, through the parents up to the canvas.
  UiRect screen_rect() const;
  // This rect in its parent's canvas units, given the parent's rect there.
  UiRect rect_in(const UiRect& parent) const;
};

}  // namespace corvane
