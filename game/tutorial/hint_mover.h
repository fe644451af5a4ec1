#pragma once
// The enemy marker: flies toward its soldier at `speed` units a second, spinning about its x
// axis, and goes when it arrives or when the soldier is gone.
#include "engine/runtime/registry.h"

namespace corvane::game {

class HintMover : public Component {
  CORVANE_COMPONENT_AS(HintMover, "hint_mover")
 public:
  static void describe(ComponentDescriber<HintMover>& d);
  static constexpr float kSpinDegreesPerSecond = 100;

  // Authored: content fields, in registration order.
  Ref<GameObject> enemy_player;
  float speed = 25;

  void get_enemy_obj(Ref<GameObject> enemy_to_reach);

 protected:
  void update() override;
};

}  // namespace corvane::game
