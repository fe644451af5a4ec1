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

  Ref<CharacterMotor> motor;
  Vec2 mouse_direction{};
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
  float rotation_x = 0, rotation_y = 0, rotation_x_temp = 0, rotation_y_temp = 0;
  Quat original_rotation{};
  float noise_delta_x = 0, noise_delta_y = 0;
  float stun_y = 0;
  float breath_hold_target = 1, breath_hold = 1;
  Vec3 direction{};
  Vec3 rotation_delta{};
  Vec3 last_rotation{};
  Vec3 local_camera_position{};
  Quat local_camera_rotation{};
  Vec3 local_camera_rotation_offset{};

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

 protected:
  void start() override;
  void update() override;
  void fixed_update() override;
};

}  // namespace corvane::game
