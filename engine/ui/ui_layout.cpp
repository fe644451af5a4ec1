/*
 * Maps UI rects to screen pixels by carrying an offset and scale down the hierarchy. space_of
 * recurses up to the outermost canvas, or to the bare screen, then applies child_space on the way
 * back. Lookups of an object's UI parts go through ui_parts, which child_space shares with the
 * per-frame walk.
 */
#include "engine/ui/ui_layout.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace corvane {

UiRect UiSpace::screen() const {
  const Vec2 a = to_screen(local.min()), b = to_screen(local.max());
  // A negative scale swaps the corners, so they are sorted to keep width and height from going
  // negative.
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

UiSpace root_space(Vec2 screen, float k) {
  // Written as a negation so that NaN, like zero and negatives, becomes 1 before the divisions.
  if (!(k > 0)) k = 1;
  return {{0, 0, screen.x / k, screen.y / k}, {0, 0}, {k, k}};
}

UiSpace child_space(const UiSpace& parent, const RectTransform& rt) {
  UiSpace s;
  s.local = rt.rect_in(parent.local);
  const Vec3& ls = rt.game_object().transform().local_scale();
  // Scaling about the pivot P: screen = parent(P + ls * (x - P)).
  const Vec2 p{s.local.x + s.local.width * rt.pivot.x, s.local.y + s.local.height * rt.pivot.y};
  s.scale = {parent.scale.x * ls.x, parent.scale.y * ls.y};
  // With parent offset 0 and scale 1, a pivot at 100 and local scale 2, the offset is 100 - 200 =
  // -100. The pivot stays at 100, and local 110 lands on 120.
  s.offset = {parent.offset.x + parent.scale.x * p.x - s.scale.x * p.x,
              parent.offset.y + parent.scale.y * p.y - s.scale.y * p.y};
  return s;
}

UiParts ui_parts(const GameObject& obj) {
  static const ComponentType* const rect = &type_of<RectTransform>();
  static const ComponentType* const canvas = &type_of<Canvas>();
  static const ComponentType* const toggle = &type_of<Toggle>();
  static const ComponentType* const button = &type_of<Button>();
  static const ComponentType* const slider = &type_of<Slider>();
  UiParts parts;
  for (const auto& c : obj.components()) {
    if (!c || c->destroyed()) continue;
    const ComponentType* t = &c->type();
    // The first live component of a kind wins, disabled ones included; callers check enabled
    // themselves.
    if (t == rect && !parts.rect)
      parts.rect = static_cast<RectTransform*>(c.get());
    else if (t == canvas && !parts.canvas)
      parts.canvas = static_cast<Canvas*>(c.get());
    else if ((t == button || t == slider || t == toggle) && !parts.control) {
      parts.control = static_cast<Selectable*>(c.get());
      if (t == toggle) parts.toggle = static_cast<Toggle*>(c.get());
    }
  }
  return parts;
}

UiSpace child_space(const UiSpace& parent, const RectTransform* rt) {
  return rt ? child_space(parent, *rt) : parent;
}

UiSpace child_space(const UiSpace& parent, const GameObject& obj) {
  return child_space(parent, ui_parts(obj).rect);
}

bool has_canvas_above(const GameObject& obj) {
  for (const GameObject* o = obj.parent(); o; o = o->parent())
    if (o->get_component<Canvas>()) return true;
  return false;
}

UiSpace space_of(const GameObject& obj, Vec2 screen) {
  // A nested canvas does not start a new root: it is placed by its RectTransform like other
  // children.
  if (const auto* canvas = obj.get_component<Canvas>(); canvas && !has_canvas_above(obj))
    return root_space(screen, canvas->scale_for(screen));
  const UiSpace parent = obj.parent() ? space_of(*obj.parent(), screen) : root_space(screen, 1);
  return child_space(parent, obj);
}

}  // namespace corvane
