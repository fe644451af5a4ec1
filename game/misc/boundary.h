#pragma once
// Two corner points of an area, as authored (both zero); nothing reads them.
#include <cstdint>

#include "engine/runtime/registry.h"
#include "engine/runtime/vector.h"

namespace corvane::game {

class Boundary : public Component {
  CORVANE_COMPONENT_AS(Boundary, "Boundary")
 public:
  static void describe(ComponentDescriber<Boundary>& d);

  // Authored: content fields, in registration order.
  Vec2 min;
  Vec2 max;
};

}  // namespace corvane::game
