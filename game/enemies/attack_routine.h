#pragma once
// The attacker of a movement B soldier (switched on at its hand-over): runs to an attack place
// from the distributor, fires a burst of 6 to 15 shots facing the player, crouches, and asks
// for the next place.
#include <cstdint>

#include "engine/runtime/registry.h"
#include "game/core/templates.h"
#include "game/enemies/state_wait.h"

namespace corvane {
class Animator;
class NavMeshAgent;
}  // namespace corvane

namespace corvane::game {

class PositionDistributor;

class AttackRoutine : public Component {
  CORVANE_COMPONENT_AS(AttackRoutine, "enemy_attacking_1")
 public:
  static void describe(ComponentDescriber<AttackRoutine>& d);

  // Authored.
  Ref<GameObject> animator_object;  // the visible body, turned to the player as it fires
  Ref<Animator> anim_controller;
  TemplateRef bullet_prefab;
  TransformRef bullet_fire_pos;

  // Runtime.
  TransformRef cam_transform;
  TransformRef player_transform;
  int32_t bullet_count = 0;
  int32_t mover_pos_number = -1;
  TransformRef target_transform;
  bool is_running = false;
  int32_t shoot_counter = 0;
  int32_t max_shooting_allowed = 5;
  bool golden_bullet_start = false;

  void play_hit_2();
  void stop_movement();
  void start_movement();
  void release_position();
  void request_for_next_attacking_pos();
  void next_pos_is(const TransformRef& place, int32_t index);
  void start_attack();
  void make_hit_false();
  const StateWait& awaited() const { return wait_; }

 protected:
  void awake() override;
  void on_enable() override;
  void update() override;

 private:
  bool can_act() const;
  void move_to_next_pos();
  void check_end_state(Name state);
  void face_player();
  void fire();
  void set_bool(Name p, bool v);

  Ref<NavMeshAgent> agent_;
  Ref<PositionDistributor> distributor_;
  StateWait wait_;
  int32_t counter_ = 0;
  bool first_enabling_done_ = false;
};

}  // namespace corvane::game
