/*
 * Exposes my_spawn_id as an operation, so the id can be set by name.
 */
#include "game/enemies/enemy_properties.h"

namespace corvane::game {

void EnemyProperties::describe(ComponentDescriber<EnemyProperties>& d) {
  d.op<&EnemyProperties::my_spawn_id>("my_spawn_id");
}

CORVANE_REGISTER_COMPONENT(EnemyProperties);

}  // namespace corvane::game
