#pragma once
// A straight-line player bullet: flies to its target at 200 units a second and hurts the
// first vehicle ("Enemy") whose trigger it enters.
#include "engine/runtime/registry.h"

namespace corvane::game {

class PlayerBullet : public Component {
  CORVANE_COMPONENT_AS(PlayerBullet, "player_bullet_mover")
 public:
  // Its creator sends it toward a point right after making it; without one it goes at once.
  void fly_to(const Vec3& target) { target_ = target; }
  const Vec3& target() const { return target_; }

  void on_trigger_enter(Collider& other) override;

 protected:
  void start() override;
  void update() override;

 private:
  Vec3 target_{};
};

}  // namespace corvane::game
