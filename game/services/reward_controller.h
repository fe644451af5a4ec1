#pragma once
// The main menu's shortcut for screen-state reports, and the reward canvas set-up. Kept across
// scene loads; a copy met on re-entering the scene removes itself.
#include <string_view>

#include "engine/runtime/registry.h"

namespace corvane {
class Canvas;
}

namespace corvane::game {

class RewardController : public Component {
  CORVANE_COMPONENT(RewardController)
 public:
  static void describe(ComponentDescriber<RewardController>& d);

  static inline Ref<RewardController> Instance;

  bool isPortrait = true;
  bool isShowAni = true;
  bool isDelayShows = true;
  bool isShowNativeIcon = true;
  bool isReward = false;
  // The active reward canvas.
  Ref<Canvas> currentCanvas;

  // The panel name is not used.
  void ChangeThePanelState(int32_t state, std::string_view rewardPanel);

 protected:
  void awake() override;
  void start() override;
};

}  // namespace corvane::game
