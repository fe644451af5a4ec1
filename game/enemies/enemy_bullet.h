#pragma once
// An enemy bullet or rocket: flies straight to its target point and hurts the player when it
// passes through the player's trigger volume. Its creator sets the target right after creating
// it, through set_target.
#include "engine/runtime/registry.h"
#include "engine/runtime/transform_ref.h"
#include "game/core/templates.h"

namespace corvane::game {

class EnemyBullet : public Component {
  CORVANE_COMPONENT_AS(EnemyBullet, "enemy_bullet_mover")
 public:
  static void describe(ComponentDescriber<EnemyBullet>& d);

  // Authored: content fields, in registration order.
  float damage = 2;
  bool is_rocket = false;

  static constexpr float kSpeed = 150.0f;
  static constexpr float kNearMiss = 3.0f;

  void set_target(Vec3 point);
  // Bullet damage by level: clamp(level / 2, 2, 5) with integer division.
  static float damage_for_level(int32_t level_no);

  void on_trigger_enter(Collider& other) override;

  const Vec3& target() const { return target_; }

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  void face_target();
  bool has_target() const { return target_set_ || !(target_ == Vec3{}); }

  Vec3 target_{};
  bool target_set_ = false;  // set with the target, so the origin is a target like any other
};

// A bullet from the template at the muzzle (or at `fallback` without one); null when the
// template is unset or builds no EnemyBullet.
EnemyBullet* spawn_enemy_bullet(World& world, const TemplateRef& bullet, const TransformRef& muzzle,
                                const Vec3& fallback);

}  // namespace corvane::game
