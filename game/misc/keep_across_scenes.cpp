/*
 * Settles ownership when an object awakes: the first claimant is stored in the static handle and
 * flagged to persist, and a different one is destroyed.
 */
#include "game/misc/keep_across_scenes.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"

namespace corvane::game {

CORVANE_REGISTER_COMPONENT(KeepAcrossScenes);

void KeepAcrossScenes::awake() {
  // The identity check lets the kept object pass if it awakes again.
  if (GameObject* earlier = kept_.get(); earlier && earlier != &game_object()) {
    world().destroy(game_object());
    return;
  }
  game_object().set_keep_across_scenes(true);
  kept_ = Ref<GameObject>(&game_object());
}

}  // namespace corvane::game
