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

  // Authored: content fields, in registration order.
  Ref<Animator> anim;
  TransformRef player_look_pos;
  Ref<PositionDistributor> pos_dest;
  Ref<FiringPositions> dest_positions_script;
  Ref<SoldierHealth> soldier_health;
  Ref<NavMeshAgent> navmesh;

  // Answers of the position holders.
  void set_next_firing_pos(TransformRef place, int32_t index);
  void set_next_firing_pos_for_firing(TransformRef place, int32_t index);
  void start_firing();
  void golden_shot_stop_navmesh_agent();
  void move_next_target();
  void move_firing_positions();
  void stop_nav_mesh();
  void get_destination_position_script();

  const Vec3& target_point_wand() const { return target_point_wand_; }
  const Vec3& target_point_firing() const { return target_point_firing_; }
  int32_t received_wander_index() const { return received_wander_index_; }
  int32_t received_firing_index() const { return received_firing_index_; }
  int32_t counter() const { return counter_; }
  bool is_soldier_dead() const { return is_soldier_dead_; }
  bool firing_mode_activated() const { return firing_mode_activated_; }
  const TransformRef& target_transform() const { return target_transform_; }
  bool one_time() const { return one_time_; }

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

  Vec3 target_point_wand_{};
  Vec3 target_point_firing_{};
  int32_t received_wander_index_ = -1;
  int32_t received_firing_index_ = -1;
  bool stop_next_pos_ = false;
  int32_t counter_ = 0;
  int32_t counter_firing_mode_ = 0;
  int32_t counter_pillar_ = 0;
  bool seeing_around_ = false;
  bool is_soldier_dead_ = false;
  bool is_firing_mode_already_on_ = true;
  bool crouching_ = false;
  int32_t fifteen_times_ = 0;
  bool firing_mode_activated_ = false;
  int32_t alternating_look_ = 0;
  TransformRef target_transform_;
  TransformRef target_transform_for_firing_;
  bool pillar_bool_ = false;
  Ref<CoverPoint> cover_;
  int32_t fifteen_times_pillar_ = 0;
  bool one_time_ = false;
  bool pillar_check_ = false;
  TransformRef pillar_exit_;
  bool first_look_at_player_ = true;
};

}  // namespace corvane::game
