/*
 * Clears the object's parent once, in start, and does not act on a parent set later.
 */
#include "game/misc/detach_from_parent.h"

#include "engine/runtime/game_object.h"

namespace corvane::game {

CORVANE_REGISTER_COMPONENT(DetachFromParent);

void DetachFromParent::start() {
  game_object().set_parent(nullptr, true);
}

}  // namespace corvane::game
