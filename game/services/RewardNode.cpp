/*
 * Receives the RewardSuccess message and hands it to Constant, which runs the waiting video
 * completion. One node is kept across scene changes.
 */
#include "game/services/RewardNode.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/world.h"
#include "game/core/app_services.h"
#include "game/core/input_keys.h"
#include "game/core/prefs.h"
#include "game/services/Constant.h"

namespace corvane::game {

void RewardNode::describe(ComponentDescriber<RewardNode>& d) {
  d.op<&RewardNode::RewardSuccess>("RewardSuccess");
}

void RewardNode::awake() {
  // A node that wakes while the first still exists destroys its whole game object, not just this
  // component.
  if (first_ && first_.get() != this) {
    world().destroy(game_object());
    return;
  }
  first_ = Ref<RewardNode>(this);
}

void RewardNode::start() {
  game_object().set_keep_across_scenes(true);
}

void RewardNode::update() {
  // The key wipes the entire preference store, including weapons and upgrades, so it is read only
  // when the setting allows it.
  if (!AppServices::settings().delete_key_wipes_store) return;
  if (delete_key_pressed()) Prefs::delete_all();
}

void RewardNode::RewardSuccess() {
  log("RewardSuccess");
  if (Constant* bridge = Constant::instance.get()) {
    bridge->fire_reward_event();
  } else {
    log("RewardSuccess: no Constant instance to reward");
  }
}

CORVANE_REGISTER_COMPONENT(RewardNode);

}  // namespace corvane::game
