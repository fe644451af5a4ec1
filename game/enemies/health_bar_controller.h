#pragma once
// The floating health bar over a soldier: a 3-unit foreground that shrinks toward its left end.
#include <cstdint>

#include "engine/runtime/registry.h"

namespace corvane::game {

class health_bar_controller : public Component {
  CORVANE_COMPONENT(health_bar_controller)
 public:
  static void describe(ComponentDescriber<health_bar_controller>& d);

  Ref<GameObject> fg_object;

  void change_health(int32_t health);
};

}  // namespace corvane::game
