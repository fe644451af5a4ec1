#pragma once
// A straight projectile: flies along its forward axis at a speed that grows to a cap, and is
// removed when its lifetime ends.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/registry.h"

namespace corvane::game {

class StraightMover : public Component {
  CORVANE_COMPONENT_AS(StraightMover, "MoverBullet")
 public:
  static void describe(ComponentDescriber<StraightMover>& d);

  // Authored: content fields, in registration order.
  Ref<GameObject> owner;
  Ref<GameObject> target;
  std::vector<std::string> target_tags{"Enemy"};
  // True: the body flies as it was pushed; false: this mover sets its velocity every step.
  bool rigidbody_projectile = false;
  Vec3 torque_speed_axis;
  Ref<GameObject> torque_object;
  int32_t lifetime = 3;  // seconds
  float speed = 80;
  float speed_max = 80;
  float speed_mult = 1;  // speed gained per second

 protected:
  void start() override;
  void fixed_update() override;
};

}  // namespace corvane::game
