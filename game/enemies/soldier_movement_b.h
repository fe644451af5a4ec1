#pragma once
// The calm phase of a movement B soldier: strolls slowly between wandering places, idles at
// each with a random idle, and reacts to a hit or an alert; at the end of the reaction it
// switches itself off and its attacker (AttackRoutine) on.
#include <cstdint>

#include "engine/runtime/registry.h"
#include "game/enemies/state_wait.h"

namespace corvane {
class Animator;
class NavMeshAgent;
}  // namespace corvane

namespace corvane::game {

class PositionDistributor;

class SoldierMovementB : public Component {
  CORVANE_COMPONENT_AS(SoldierMovementB, "enemy_movement2")
 public:
  static void describe(ComponentDescriber<SoldierMovementB>& d);

  // Authored.
  Ref<Animator> anim_controller;

  // Runtime.
  int32_t mover_pos_number = -1;
  TransformRef target_transform;
  bool is_normal_moving = false;
  bool reaction_played = false;
  bool was_hit = false;
  bool golden_bullet_start = false;

  void start_action();
  void hit_play_2();
  void stop_movement();
  void start_movement();
  void release_position();
  void request_for_next_pos();
  void next_pos_is(const TransformRef& place, int32_t index);
  // The state being awaited, for tests.
  const StateWait& awaited() const { return wait_; }

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  bool can_act() const;
  void move_to_next_pos();
  void play_idle_anim();
  void play_reaction();
  void hand_over();
  void check_end_state(Name state);
  void set_float(Name p, float v);
  void set_bool(Name p, bool v);
  float mover_speed() const;

  Ref<NavMeshAgent> agent_;
  Ref<PositionDistributor> distributor_;
  StateWait wait_;
  int32_t counter_ = 0;
};

}  // namespace corvane::game
