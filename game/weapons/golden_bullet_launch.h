#pragma once
// The golden bullet leaving the barrel: the barrel model and the muzzle flash stay behind at the
// gun and clear themselves, and the bullet starts its flight.
#include "engine/runtime/registry.h"

namespace corvane::game {

class GoldenBulletLaunch : public Component {
  CORVANE_COMPONENT_AS(GoldenBulletLaunch, "golden_bullet_starter")
 public:
  static void describe(ComponentDescriber<GoldenBulletLaunch>& d);

  static constexpr float kMuzzleLife = 1;
  static constexpr float kBarrelLife = 0.5f;

  // Authored: content fields, in registration order.
  Ref<GameObject> barrel_obj;
  Ref<GameObject> muzzle;

  void reached_at_point();

 protected:
  void on_enable() override;
  void start() override;

 private:
  bool reached_ = false;
};

}  // namespace corvane::game
