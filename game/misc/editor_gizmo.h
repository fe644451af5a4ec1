#pragma once
// Marks a point for scene editors (a sphere of `size` in `color`); nothing in the game.
#include "engine/runtime/registry.h"
#include "engine/runtime/vector.h"

namespace corvane::game {

class EditorGizmo : public Component {
  CORVANE_COMPONENT_AS(EditorGizmo, "draw_gizmos")
 public:
  static void describe(ComponentDescriber<EditorGizmo>& d);

  // Authored: content fields, in registration order.
  Color color = Color::white();
  float size = 0.4f;
};

}  // namespace corvane::game
