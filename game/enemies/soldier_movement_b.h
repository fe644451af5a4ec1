#pragma once
// The calm phase of a movement B soldier: strolls slowly between wandering places, idles at
// each with a random idle, and reacts to a hit or an alert; at the end of the reaction it
// switches itself off and its attacker (AttackRoutine) on.
#include <cstdint>

#include "engine/runtime/registry.h"
#include "game/enemies/soldier_nav.h"
#include "game/enemies/state_wait.h"

namespace corvane {
class Animator;
}  // namespace corvane

namespace corvane::game {

class SoldierMovementB : public Component {
  CORVANE_COMPONENT_AS(SoldierMovementB, "enemy_movement2")
 public:
  static void describe(ComponentDescriber<SoldierMovementB>& d);

  // Authored: content fields, in registration order.
  Ref<Animator> anim_controller;

  void start_action();
  void hit_play_2();
  void stop_movement();
  void start_movement();
  void release_position();
  void request_for_next_pos();
  void next_pos_is(const TransformRef& place, int32_t index);

  int32_t mover_pos_number() const { return mover_pos_number_; }
  const TransformRef& target_transform() const { return target_transform_; }
  bool is_normal_moving() const { return is_normal_moving_; }
  bool reaction_played() const { return reaction_played_; }
  bool was_hit() const { return was_hit_; }
  bool golden_bullet_start() const { return nav_.resumes_after_hold(); }
  // The state being awaited, for tests.
  const StateWait& awaited() const { return wait_; }

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  void move_to_next_pos();
  void play_idle_anim();
  void play_reaction();
  void hand_over();
  void check_end_state(Name state);
  void set_float(Name p, float v);
  void set_bool(Name p, bool v);
  float mover_speed() const;

  int32_t mover_pos_number_ = -1;
  TransformRef target_transform_;
  bool is_normal_moving_ = false;
  bool reaction_played_ = false;
  bool was_hit_ = false;
  SoldierNav nav_;
  StateWait wait_;
};

}  // namespace corvane::game
