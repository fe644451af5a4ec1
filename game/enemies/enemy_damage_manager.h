#pragma once
// A bare damageable target: removed on the hit that empties it, with no effect or count.
#include "engine/runtime/registry.h"

namespace corvane::game {

class enemy_damage_manager : public Component {
  CORVANE_COMPONENT(enemy_damage_manager)
 public:
  static void describe(ComponentDescriber<enemy_damage_manager>& d);

  float total_health = 100;

  void damage_is(float amount);
};

}  // namespace corvane::game
