#pragma once
// A straight-line player bullet: flies to its target at 200 units a second and hurts the
// first vehicle ("Enemy") whose trigger it enters.
#include "engine/runtime/registry.h"

namespace corvane::game {

class PlayerBullet : public Component {
  CORVANE_COMPONENT_AS(PlayerBullet, "player_bullet_mover")
 public:
  Vec3 target{};

  void on_trigger_enter(Collider& other) override;

 protected:
  void start() override;
  void update() override;
};

}  // namespace corvane::game
