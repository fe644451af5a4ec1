#pragma once
// Turns its object a tenth of the way toward the player every frame.
#include "engine/runtime/registry.h"

namespace corvane::game {

class FacePlayer : public Component {
  CORVANE_COMPONENT_AS(FacePlayer, "look_at_player")
 public:
  static void describe(ComponentDescriber<FacePlayer>&) {}
  static constexpr float kTurnFactor = 0.1f;

 protected:
  void start() override;
  void update() override;

 private:
  Ref<GameObject> player_;
};

}  // namespace corvane::game
