/*
 * Takes each reported amount off a health total and removes the object once nothing is left.
 */
#include "game/enemies/damageable_target.h"

#include "engine/runtime/world.h"

namespace corvane::game {

void DamageableTarget::describe(ComponentDescriber<DamageableTarget>& d) {
  d.field<&DamageableTarget::total_health>("total_health");
  d.op<&DamageableTarget::damage_is>("damage_is");
}

void DamageableTarget::damage_is(float amount) {
  total_health -= amount;
  // Exactly zero counts as empty: from 100, the fourth hit of 25 removes it.
  if (total_health <= 0) world().destroy(game_object());
}

CORVANE_REGISTER_COMPONENT(DamageableTarget);

}  // namespace corvane::game
