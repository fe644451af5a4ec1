#pragma once
// The golden bullet of the kill-cam: created at the gun when the last soldier is hit, it slows
// time, freezes the soldiers and flies to the hit point with its camera riding along; on arrival
// the soldier dies, normal speed returns and the camera flies back to the player.
#include "engine/runtime/registry.h"

namespace corvane {
class Animation;
}

namespace corvane::game {

class GoldenBullet : public Component {
  CORVANE_COMPONENT_AS(GoldenBullet, "golden_effect_controller")
 public:
  static void describe(ComponentDescriber<GoldenBullet>& d);

  static constexpr float kStartTimeScale = 0.5f;
  static constexpr float kDeepTimeScale = 0.1f;
  static constexpr float kTimeScaleEasing = 0.5f;  // per second of scaled time
  static constexpr float kClipToFlight = 14.5f;    // flight seconds = clip length / this
  static constexpr float kDefaultFlight = 0.25f;
  static constexpr float kCameraClipSpeed = 2.5f;
  static constexpr float kKillDamage = 10000;
  static constexpr const char* kCameraClip = "cam_anim1";

  // Authored: content fields, in registration order.
  Ref<GameObject> cam_object;  // the kill-cam camera, a child of the bullet
  float bullet_damage_value = 10;

  void set_final_target(Vec3 point);
  void set_final_gb(Ref<GameObject> target);
  void start_moving();
  void stop_all_enemies();
  void start_cam_animation();
  void stop_cam_nullparent();
  void manipulate_final_effect();

  float flight_time() const { return time_of_lerper_; }
  float progress() const { return speed_lerper_; }
  bool moving() const { return start_movement_; }

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  Animation* camera_animation() const;
  void arrive(bool deal_damage);

  Vec3 final_target_{};
  Ref<GameObject> final_gb_;
  bool start_movement_ = false;
  bool arrived_ = false;
  bool redundant_ = false;
  Ref<GameObject> zoom_panel_;
  float speed_lerper_ = 0;
  float time_of_lerper_ = kDefaultFlight;
  Vec3 start_position_{};
};

}  // namespace corvane::game
