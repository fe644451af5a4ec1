#pragma once
// A straight-line player bullet: flies to its target at 200 units a second and hurts the
// first vehicle ("Enemy") whose trigger it enters.
#include "engine/runtime/registry.h"

namespace corvane::game {

class player_bullet_mover : public Component {
  CORVANE_COMPONENT(player_bullet_mover)
 public:
  static void describe(ComponentDescriber<player_bullet_mover>& d);

  Vec3 target{};

  void on_trigger_enter(Collider& other) override;

 protected:
  void start() override;
  void update() override;
};

}  // namespace corvane::game
