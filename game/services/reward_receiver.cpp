/*
 * Relays the host's RewardSuccess message to the gateway, and can also wipe the stored preferences
 * on a key press when the settings allow it.
 */
#include "game/services/reward_receiver.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/world.h"
#include "game/core/app_services.h"
#include "game/core/input_keys.h"
#include "game/core/prefs.h"
#include "game/services/host_gateway.h"

namespace corvane::game {

void RewardReceiver::describe(ComponentDescriber<RewardReceiver>& d) {
  d.op<&RewardReceiver::reward_success>("RewardSuccess");
}

void RewardReceiver::awake() {
  // An empty first_ lets this instance claim the slot. A second instance destroys its whole
  // object, not just this component.
  if (first_ && first_.get() != this) {
    world().destroy(game_object());
    return;
  }
  first_ = Ref<RewardReceiver>(this);
}

void RewardReceiver::start() {
  game_object().set_keep_across_scenes(true);
}

void RewardReceiver::update() {
  if (!AppServices::settings().delete_key_wipes_store) return;
  if (delete_key_pressed()) Prefs::delete_all();
}

void RewardReceiver::reward_success() {
  log("RewardSuccess");
  if (HostGateway* bridge = HostGateway::instance.get()) {
    bridge->fire_reward_event();
  } else {
    log("RewardSuccess: no Constant instance to reward");
  }
}

CORVANE_REGISTER_COMPONENT(RewardReceiver);

}  // namespace corvane::game
