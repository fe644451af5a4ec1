#include "game/services/reward_controller.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/world.h"
#include "engine/ui/canvas.h"
#include "game/core/names.h"
#include "game/services/host_gateway.h"

namespace corvane::game {

void RewardController::describe(ComponentDescriber<RewardController>& d) {
  d.field<&RewardController::isPortrait>("isPortrait")
      .field<&RewardController::isShowAni>("isShowAni")
      .field<&RewardController::isDelayShows>("isDelayShows")
      .field<&RewardController::isShowNativeIcon>("isShowNativeIcon")
      .field<&RewardController::isReward>("isReward")
      .field<&RewardController::currentCanvas>("currentCanvas");
}

void RewardController::awake() {
  if (Instance && Instance.get() != this) {
    world().destroy(game_object());
    return;
  }
  Instance = Ref<RewardController>(this);
  game_object().set_keep_across_scenes(true);
}

void RewardController::start() {
  GameObject* portrait = game_object().find_child(object_names::RewardCanvas_Portrait);
  GameObject* landscape = game_object().find_child(object_names::RewardCanvas_Landscape);
  if (!portrait || !landscape) {
    log("未找到指定 Canvas ");
    return;
  }
  GameObject* shown = isPortrait ? portrait : landscape;
  GameObject* hidden = isPortrait ? landscape : portrait;
  shown->set_active(true);
  hidden->set_active(false);
  currentCanvas = Ref<Canvas>(shown->get_component<Canvas>());
  HostGateway* bridge = HostGateway::reach("getReward");
  isReward = bridge && bridge->getReward();
}

void RewardController::ChangeThePanelState(int32_t state, std::string_view rewardPanel) {
  (void)rewardPanel;
  if (HostGateway* bridge = HostGateway::reach("changeState")) bridge->changeState(state);
}

CORVANE_REGISTER_COMPONENT(RewardController);

}  // namespace corvane::game
