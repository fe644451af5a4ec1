/*
 * Deactivates its own object in start; showing it later is left to other code.
 */
#include "game/weapons/reflex_sight.h"

#include "engine/runtime/game_object.h"

namespace corvane::game {

void ReflexSight::start() {
  game_object().set_active(false);
}

CORVANE_REGISTER_COMPONENT(ReflexSight);

}  // namespace corvane::game
