#pragma once
// A bird: cruises between the waypoints below the level's bird container; once alerted it dives
// at the player's viewpoint, asks the strike sequence for slow motion near it, and kills the
// player with a final strike, then cruises on. Tagged "enemy_soldier" in its template, so the
// alert reaches it and the mission is not won while it flies.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/registry.h"

namespace corvane {
class Animation;
}

namespace corvane::game {

class BirdMovement : public Component {
  CORVANE_COMPONENT_AS(BirdMovement, "bird_movement_1")
 public:
  static void describe(ComponentDescriber<BirdMovement>& d);

  // Clip roles in `animations`.
  static constexpr size_t kFlyingClip = 1, kDivingClip = 2, kStrikingClip = 3, kAfterKillClip = 4;

  // Authored: content fields, in registration order.
  std::vector<std::string> animations;
  Ref<Animation> anim;
  float damping = 0.9f;

  void start_shooting();
  void start_killing_player();

  const std::vector<TransformRef>& way_points() const { return way_points_; }
  const Ref<GameObject>& player() const { return player_; }
  int32_t current_pt() const { return current_pt_; }
  bool is_moving() const { return is_moving_; }
  bool attack_mode() const { return attack_mode_; }
  const Vec3& final_target() const { return final_target_; }
  bool kill_the_player() const { return kill_the_player_; }
  bool player_killed() const { return player_killed_; }
  float kill_duration() const { return kill_duration_; }

 protected:
  void start() override;
  void update() override;
  void on_destroy() override;

 private:
  const std::string* clip(size_t role);
  void choose_next_waypoint();
  void cruise(float dt);
  void dive(float dt);
  void strike(float dt);
  void request_effect();

  bool slowed_time_ = false;
  bool short_list_logged_ = false;
  bool no_waypoint_logged_ = false;

  std::vector<TransformRef> way_points_;  // entry 0 is the container, never flown to
  float speed_ = 4;
  float chasing_speed_ = 4;
  size_t animation_number_ = 0;
  Ref<GameObject> player_;
  int32_t current_pt_ = -1;
  Vec3 current_target_{};
  bool is_moving_ = false;
  bool attack_mode_ = false;
  bool is_effect_called_ = false;
  int32_t frame_counter_ = 0;
  Vec3 final_target_{};
  bool kill_the_player_ = false;
  float killing_progress_ = 0;
  bool player_killed_ = false;
  float kill_duration_ = 0.5f;
  Vec3 start_killing_pos_{};
};

}  // namespace corvane::game
