#pragma once
// Shows the rockets left this mission on the HUD, next to the rocket button.
#include <cstdint>

#include "engine/runtime/registry.h"

namespace corvane {
class Text;
}

namespace corvane::game {

class MissionHud;

class RocketCountLabel : public Component {
  CORVANE_COMPONENT_AS(RocketCountLabel, "rocket_count_label")
 public:
  static void describe(ComponentDescriber<RocketCountLabel>& d);

  // Authored: content fields, in registration order.
  Ref<Text> label;

 protected:
  void start() override;
  void update() override;

 private:
  Ref<MissionHud> hud_;
  int32_t shown_ = -1;
};

}  // namespace corvane::game
