#pragma once
// Soldier movement A: strolls between wandering places with a look-around at each stop; once
// alerted runs to cover (crouching at a blocker, stepping out from a pillar) and fires there.
#include <cstdint>

#include "engine/animation/animator.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/runtime/registry.h"

namespace corvane::game {

class PositionDistributor;
class FiringPositions;
class SoldierHealth;
class CoverPoint;

class SoldierMovementA : public Component {
  CORVANE_COMPONENT_AS(SoldierMovementA, "enemy_movement1")
 public:
  static void describe(ComponentDescriber<SoldierMovementA>& d);

  Ref<Animator> anim;
  TransformRef player_look_pos;
  Ref<PositionDistributor> pos_dest;
  Ref<FiringPositions> dest_positions_script;
  Ref<SoldierHealth> soldier_health;
  Vec3 target_point_wand{};
  Vec3 target_point_firing{};
  Ref<NavMeshAgent> navmesh;
  int32_t received_wander_index = -1;
  int32_t received_firing_index = -1;
  bool stop_next_pos = false;
  int32_t counter = 0;
  int32_t counter_firing_mode = 0;
  int32_t counter_pillar = 0;
  bool seeing_around = false;
  bool is_soldier_dead = false;
  bool is_firing_mode_already_on = true;
  bool crouching = false;
  int32_t fifteen_times = 0;
  bool firing_mode_activated = false;
  int32_t alternating_look = 0;
  TransformRef target_transform;
  TransformRef target_transform_for_firing;
  bool pillar_bool = false;
  Ref<CoverPoint> cover;
  int32_t fifteen_times_pillar = 0;
  bool one_time = false;
  bool pillar_check = false;
  TransformRef pillar_exit;
  bool first_look_at_player = true;

  // Answers of the position holders.
  void set_next_firing_pos(TransformRef place, int32_t index);
  void set_next_firing_pos_for_firing(TransformRef place, int32_t index);
  void start_firing();
  void golden_shot_stop_navmesh_agent();
  void move_next_target();
  void move_firing_positions();
  void stop_nav_mesh();
  void get_destination_position_script();

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  void bind_references();
  // False once the soldier is dead or this component is off: late calls must not steer a corpse.
  bool can_act() const;
  bool soldier_dead() const;
  bool state_is(Name tag) const;
  void set_param(Name parameter, bool value);
  void face_player();
  void clear_and_stop();
  void head_for(NavMeshAgent& agent, const Vec3& place);
  void ask_wandering();
  void ask_firing();
  void firing_arrival();
  void pillar_steps();
  void cover_count();

  bool firing_target_set_ = false;
  bool missing_places_logged_ = false;
  bool held_for_kill_cam_ = false;  // its agent was stopped by the kill-cam, not by itself
  bool moving_ = false;             // on a run of its own to moving_to_, kept across a hold
  Vec3 moving_to_{};
};

}  // namespace corvane::game
