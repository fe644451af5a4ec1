/*
 * Turns anchors, pivot and offsets into a rectangle. rect_in works in the parent's canvas units
 * and leaves out the Transform scale; screen_rect has space_of climb the parents, which applies
 * scale and yields screen pixels.
 */
#include "engine/ui/rect_transform.h"

#include "engine/runtime/world.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_system.h"

namespace corvane {

CORVANE_REGISTER_COMPONENT(RectTransform);

void RectTransform::describe(ComponentDescriber<RectTransform>& d) {
  d.field<&RectTransform::anchor_min>("anchor_min")
      .field<&RectTransform::anchor_max>("anchor_max")
      .field<&RectTransform::pivot>("pivot")
      .field<&RectTransform::anchored_position>("anchored_position")
      .field<&RectTransform::size_delta>("size_delta");
}

UiRect RectTransform::rect_in(const UiRect& p) const {
  const Vec2 box_min{p.x + anchor_min.x * p.width, p.y + anchor_min.y * p.height};
  const Vec2 box_max{p.x + anchor_max.x * p.width, p.y + anchor_max.y * p.height};
  const Vec2 size = box_max - box_min + size_delta;
  // With a parent 200 wide at x 0 and default fields, both anchors fall at 100, the width is 0 +
  // 100 and the pivot at 100, so the rect runs from 50 to 150.
  const Vec2 pivot_at{box_min.x + (box_max.x - box_min.x) * pivot.x + anchored_position.x,
                      box_min.y + (box_max.y - box_min.y) * pivot.y + anchored_position.y};
  return {pivot_at.x - size.x * pivot.x, pivot_at.y - size.y * pivot.y, size.x, size.y};
}

UiRect RectTransform::screen_rect() const {
  return space_of(game_object(), UiSystem::screen_size_of(world())).screen();
}

}  // namespace corvane
