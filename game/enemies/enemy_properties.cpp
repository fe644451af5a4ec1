#include "game/enemies/enemy_properties.h"

namespace corvane::game {

void enemy_properties::describe(ComponentDescriber<enemy_properties>& d) {
  d.field<&enemy_properties::my_id>("my_id");
  d.op<&enemy_properties::my_spawn_id>("my_spawn_id");
}

CORVANE_REGISTER_COMPONENT(enemy_properties);

}  // namespace corvane::game
