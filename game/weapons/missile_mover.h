#pragma once
// A rocket: flies along its forward axis with a little jitter, turns toward its target, and as a
// seeker takes the nearest tagged object ahead once its first frames are over. It detonates in
// the last half second of its life instead of vanishing.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/name.h"
#include "engine/runtime/registry.h"

namespace corvane::game {

class MissileMover : public Component {
  CORVANE_COMPONENT_AS(MissileMover, "MoverMissile")
 public:
  static void describe(ComponentDescriber<MissileMover>& d);

  static constexpr float kDetonateBeforeEnd = 0.5f;

  // Authored: content fields, in registration order.
  Ref<GameObject> owner;
  Ref<GameObject> target;
  std::vector<std::string> target_tags{"Enemy"};
  bool rigidbody_projectile = false;
  Vec3 torque_speed_axis;
  Ref<GameObject> torque_object;
  float damping = 3;  // turn rate toward the target
  float speed = 80;
  float speed_max = 80;
  float speed_mult = 1;
  Vec3 noise{20, 20, 20};
  float target_lock_direction = 0.5f;  // minimum cosine to keep or take a target
  int32_t distance_lock = 70;
  int32_t duration_lock = 40;  // frames before the search starts
  bool seeker = false;
  float lifetime = 5;

  bool locked() const { return locked_; }

 protected:
  void awake() override;
  void start() override;
  void fixed_update() override;
  void update() override;

 private:
  void seek();

  std::vector<Name> tag_names_;
  std::vector<GameObject*> candidates_;
  bool locked_ = false;
  int32_t frames_flown_ = 0;
  double born_at_ = 0;
};

}  // namespace corvane::game
