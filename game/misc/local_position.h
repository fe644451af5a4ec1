#pragma once
// The "local position" a mover works on: a UI element's anchored position when it has a rect,
// else its transform's local position.
#include "engine/runtime/game_object.h"
#include "engine/runtime/transform.h"
#include "engine/ui/rect_transform.h"

namespace corvane::game {

inline Vec3 local_position_of(GameObject& o) {
  if (auto* rect = o.get_component<RectTransform>())
    return {rect->anchored_position.x, rect->anchored_position.y, o.transform().local_position().z};
  return o.transform().local_position();
}

inline void set_local_position_of(GameObject& o, const Vec3& p) {
  if (auto* rect = o.get_component<RectTransform>()) {
    rect->anchored_position = {p.x, p.y};
    return;
  }
  o.transform().set_local_position(p);
}

// An unset easing curve reads as linear, so a mover without one still arrives.
inline float ease(const Curve& curve, float t) {
  return curve.keys().empty() ? t : curve.evaluate(t);
}

inline void show_all(const std::vector<Ref<GameObject>>& objects, bool shown) {
  for (const auto& o : objects)
    if (GameObject* g = o.get()) g->set_active(shown);
}

}  // namespace corvane::game
