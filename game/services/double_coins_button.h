#pragma once
// The result screen's double-coins button. It shows only where rewarded videos exist (on the
// phone); a press offers the video through the ad scheduler and hides the button.
#include "engine/runtime/registry.h"

namespace corvane::game {

class AdScheduler;

class DoubleCoinsButton : public Component {
  CORVANE_COMPONENT_AS(DoubleCoinsButton, "double_coins")

 public:
  static void describe(ComponentDescriber<DoubleCoinsButton>& d);

  void check_again_for_ad_available();
  void double_coins_pressed();

 protected:
  void start() override;

 private:
  Ref<AdScheduler> scheduler_;
};

}  // namespace corvane::game
