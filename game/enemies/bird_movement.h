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

  // Authored.
  std::vector<std::string> animations;
  Ref<Animation> anim;
  float damping = 0.9f;

  // Runtime.
  std::vector<TransformRef> way_points;  // entry 0 is the container, never flown to
  float speed = 4;
  float chasing_speed = 4;
  size_t animation_number = 0;
  Ref<GameObject> player;
  int32_t current_pt = -1;
  Vec3 current_target{};
  bool is_moving = false;
  bool attack_mode = false;
  bool is_effect_called = false;
  int32_t frame_counter = 0;
  Vec3 final_target{};
  bool kill_the_player = false;
  float killing_progress = 0;
  bool player_killed = false;
  float kill_duration = 0.5f;
  Vec3 start_killing_pos{};

  void start_shooting();
  void start_killing_player();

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
};

}  // namespace corvane::game
