#pragma once
// The attacker of a movement B soldier (switched on at its hand-over): runs to an attack place
// from the distributor, fires a burst of 6 to 15 shots facing the player, crouches, and asks
// for the next place.
#include <cstdint>

#include "engine/runtime/registry.h"
#include "game/core/templates.h"
#include "game/enemies/soldier_nav.h"
#include "game/enemies/state_wait.h"

namespace corvane {
class Animator;
}  // namespace corvane

namespace corvane::game {

class AttackRoutine : public Component {
  CORVANE_COMPONENT_AS(AttackRoutine, "enemy_attacking_1")
 public:
  static void describe(ComponentDescriber<AttackRoutine>& d);

  // Authored: content fields, in registration order.
  Ref<GameObject> animator_object;  // the visible body, turned to the player as it fires
  Ref<Animator> anim_controller;
  TemplateRef bullet_prefab;
  TransformRef bullet_fire_pos;

  void play_hit_2();
  void stop_movement();
  void start_movement();
  void release_position();
  void request_for_next_attacking_pos();
  void next_pos_is(const TransformRef& place, int32_t index);
  void start_attack();
  void make_hit_false();

  const TransformRef& cam_transform() const { return cam_transform_; }
  int32_t bullet_count() const { return bullet_count_; }
  int32_t mover_pos_number() const { return mover_pos_number_; }
  const TransformRef& target_transform() const { return target_transform_; }
  bool is_running() const { return is_running_; }
  int32_t max_shooting_allowed() const { return max_shooting_allowed_; }
  bool golden_bullet_start() const { return nav_.resumes_after_hold(); }
  const StateWait& awaited() const { return wait_; }

 protected:
  void awake() override;
  void on_enable() override;
  void update() override;

 private:
  void move_to_next_pos();
  void check_end_state(Name state);
  void face_player();
  void fire();
  void set_bool(Name p, bool v);

  TransformRef cam_transform_;
  TransformRef player_transform_;
  int32_t bullet_count_ = 0;
  int32_t mover_pos_number_ = -1;
  TransformRef target_transform_;
  bool is_running_ = false;
  int32_t shoot_counter_ = 0;
  int32_t max_shooting_allowed_ = 5;
  SoldierNav nav_;
  StateWait wait_;
  bool first_enabling_done_ = false;
};

}  // namespace corvane::game
