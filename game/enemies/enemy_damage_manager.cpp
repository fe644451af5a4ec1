/*
 * Subtracts each reported hit from a health total and destroys the object at zero or below.
 */
#include "game/enemies/enemy_damage_manager.h"

#include "engine/runtime/world.h"

namespace corvane::game {

void enemy_damage_manager::describe(ComponentDescriber<enemy_damage_manager>& d) {
  d.field<&enemy_damage_manager::total_health>("total_health");
  d.op<&enemy_damage_manager::damage_is>("damage_is");
}

void enemy_damage_manager::damage_is(float amount) {
  total_health -= amount;
  // Four hits of 25 use up the default 100.
  if (total_health <= 0) world().destroy(game_object());
}

CORVANE_REGISTER_COMPONENT(enemy_damage_manager);

}  // namespace corvane::game
