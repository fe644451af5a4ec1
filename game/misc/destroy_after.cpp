/*
 * Hands the timed removal to the world once, in start, so changing destroy_time afterwards has no
 * effect.
 */
#include "game/misc/destroy_after.h"

#include "engine/runtime/world.h"

namespace corvane::game {

void DestroyAfter::describe(ComponentDescriber<DestroyAfter>& d) {
  d.field<&DestroyAfter::destroy_time>("destroy_time");
}
CORVANE_REGISTER_COMPONENT(DestroyAfter);

void DestroyAfter::start() {
  world().destroy(game_object(), destroy_time);
}

}  // namespace corvane::game
