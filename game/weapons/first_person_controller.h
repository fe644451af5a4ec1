#pragma once
// Weapon feel on top of the look: recoil kick (stun_y), the aiming wobble while zoomed, breath
// damping, camera bob, and hiding the weapon view while zoomed. The gun writes its fields.
#include "engine/render/camera.h"
#include "engine/runtime/quaternion.h"
#include "engine/runtime/registry.h"

namespace corvane::game {

class CharacterMotor;

class FirstPersonController : public Component {
  CORVANE_COMPONENT_AS(FirstPersonController, "FPSController")
 public:
  static void describe(ComponentDescriber<FirstPersonController>& d);

  // Authored: content fields, in registration order.
  Ref<CharacterMotor> motor;
  Ref<Camera> view_camera;
  Ref<GameObject> view_root;
  Ref<Camera> gun_view_camera;
  float sensitivity_x_mult = 1, sensitivity_y_mult = 1;
  float sensitivity_x = 15, sensitivity_y = 15;
  float minimum_x = -360, maximum_x = 360;
  float minimum_y = -60, maximum_y = 60;
  float mouse_delay = 3;
  float noise_x = 0.1f, noise_y = 0.1f;
  bool noise = false;

  void hide_gun(bool visible);
  void hold_breath(float val);
  void stun(float val);
  void force_camera_rotation(Vec3 axis);
  void boost(float mult);
  void move(Vec3 direction_vector);
  void jump(bool jump);
  void aim(Vec3 aim_direction);

  // Speed of the character body, 0 without one.
  float body_speed() const;

  float stun_y() const { return stun_y_; }
  float noise_delta_x() const { return noise_delta_x_; }
  // The last move input, and the look's change over the last physics step.
  const Vec3& direction() const { return direction_; }
  const Vec3& rotation_delta() const { return rotation_delta_; }

 protected:
  void start() override;
  void update() override;
  void fixed_update() override;

 private:
  Vec2 mouse_direction_{};
  float rotation_x_ = 0, rotation_y_ = 0, rotation_x_temp_ = 0, rotation_y_temp_ = 0;
  Quat original_rotation_{};
  float noise_delta_x_ = 0, noise_delta_y_ = 0;
  float stun_y_ = 0;
  float breath_hold_target_ = 1, breath_hold_ = 1;
  Vec3 direction_{};
  Vec3 rotation_delta_{};
  Vec3 last_rotation_{};
  Vec3 local_camera_position_{};
  Quat local_camera_rotation_{};
  Vec3 local_camera_rotation_offset_{};
};

}  // namespace corvane::game
