#pragma once
// The floating health bar over a soldier: a 3-unit foreground that shrinks toward its left end.
#include <cstdint>

#include "engine/runtime/registry.h"

namespace corvane::game {

class HealthBar : public Component {
  CORVANE_COMPONENT_AS(HealthBar, "health_bar_controller")
 public:
  static void describe(ComponentDescriber<HealthBar>& d);

  // Authored: content fields, in registration order.
  Ref<GameObject> fg_object;

  void change_health(int32_t health);
};

}  // namespace corvane::game
