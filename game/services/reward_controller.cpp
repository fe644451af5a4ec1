/*
 * Keeps one instance across scenes, turns on the reward canvas for the authored orientation and
 * relays panel states to the host. awake() settles which copy lives; start() then chooses between
 * the two child canvases and asks the gateway about rewards, and is_reward() returns that stored
 * answer.
 */
#include "game/services/reward_controller.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/world.h"
#include "engine/ui/canvas.h"
#include "game/core/names.h"
#include "game/services/host_gateway.h"

namespace corvane::game {

void RewardController::describe(ComponentDescriber<RewardController>& d) {
  d.field<&RewardController::is_portrait>("isPortrait")
      .field<&RewardController::show_animation>("isShowAni")
      .field<&RewardController::delay_shows>("isDelayShows")
      .field<&RewardController::show_native_icon>("isShowNativeIcon");
}

void RewardController::awake() {
  if (instance && instance.get() != this) {
    // The later copy destroys its own object and returns before it writes instance, so the first
    // holder keeps its place.
    world().destroy(game_object());
    return;
  }
  instance = Ref<RewardController>(this);
  game_object().set_keep_across_scenes(true);
}

void RewardController::start() {
  GameObject* portrait = game_object().find_child(object_names::RewardCanvas_Portrait);
  GameObject* landscape = game_object().find_child(object_names::RewardCanvas_Landscape);
  // Both canvases must exist although only one is shown. If either is missing, neither is switched
  // and the host is not asked about rewards.
  if (!portrait || !landscape) {
    log("未找到指定 Canvas ");
    return;
  }
  GameObject* shown = is_portrait ? portrait : landscape;
  GameObject* hidden = is_portrait ? landscape : portrait;
  shown->set_active(true);
  hidden->set_active(false);
  current_canvas_ = Ref<Canvas>(shown->get_component<Canvas>());
  HostGateway* bridge = HostGateway::reach("getReward");
  // With no gateway this is false, the same as a host that offers no reward.
  is_reward_ = bridge && bridge->get_reward();
}

void RewardController::change_panel_state(int32_t state, std::string_view reward_panel) {
  (void)reward_panel;
  if (HostGateway* bridge = HostGateway::reach("changeState")) bridge->change_state(state);
}

CORVANE_REGISTER_COMPONENT(RewardController);

}  // namespace corvane::game
