#pragma once
// A bare damageable target: removed on the hit that empties it, with no effect or count.
#include "engine/runtime/registry.h"

namespace corvane::game {

class DamageableTarget : public Component {
  CORVANE_COMPONENT_AS(DamageableTarget, "enemy_damage_manager")
 public:
  static void describe(ComponentDescriber<DamageableTarget>& d);

  // Authored: content fields, in registration order.
  float total_health = 100;

  void damage_is(float amount);
};

}  // namespace corvane::game
