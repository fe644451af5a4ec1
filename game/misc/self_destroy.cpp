/*
 * Hands the countdown to the world on the first update, using a delayed destroy instead of a timer
 * here.
 */
#include "game/misc/self_destroy.h"

#include "engine/runtime/world.h"

namespace corvane::game {

void SelfDestroy::describe(ComponentDescriber<SelfDestroy>& d) {
  d.field<&SelfDestroy::lifetime>("lifetime");
}
CORVANE_REGISTER_COMPONENT(SelfDestroy);

void SelfDestroy::update() {
  if (requested_) return;
  requested_ = true;
  world().destroy(game_object(), static_cast<float>(lifetime));
}

}  // namespace corvane::game
