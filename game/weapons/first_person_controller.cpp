/*
 * Turns aim input into a smoothed view rotation with sway and stun, and gives the camera a bob
 * that depends on body speed. The small operations store input or pass it to the motor; update
 * adds the aim to target angles, eases the real angles after them and writes the result to
 * view_root, or to this object without one. fixed_update eases the camera's local position and
 * rotation toward the pose saved in start, plus the bob and any forced rotation.
 */
#include "game/weapons/first_person_controller.h"

#include <cmath>

#include "engine/physics/rigidbody.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "game/weapons/character_motor.h"

namespace corvane::game {

namespace {
float clamp_angle(float angle, float lo, float hi) {
  // At most one turn is removed before the clamp: 370 becomes 10, but 730 becomes 370.
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return clamp(angle, lo, hi);
}
float wobble_draw() {
  return static_cast<float>(Random::range(-10, 10));
}
}  // namespace

void FirstPersonController::describe(ComponentDescriber<FirstPersonController>& d) {
  d.field<&FirstPersonController::motor>("motor")
      .field<&FirstPersonController::view_camera>("FPSCamera")
      .field<&FirstPersonController::view_root>("FPSmain")
      .field<&FirstPersonController::gun_view_camera>("GunView")
      .field<&FirstPersonController::sensitivity_x_mult>("sensitivityXMult")
      .field<&FirstPersonController::sensitivity_y_mult>("sensitivityYMult")
      .field<&FirstPersonController::sensitivity_x>("sensitivityX")
      .field<&FirstPersonController::sensitivity_y>("sensitivityY")
      .field<&FirstPersonController::minimum_x>("minimumX")
      .field<&FirstPersonController::maximum_x>("maximumX")
      .field<&FirstPersonController::minimum_y>("minimumY")
      .field<&FirstPersonController::maximum_y>("maximumY")
      .field<&FirstPersonController::mouse_delay>("delayMouse")
      .field<&FirstPersonController::noise_x>("noiseX")
      .field<&FirstPersonController::noise_y>("noiseY")
      .field<&FirstPersonController::noise>("Noise");
  d.op<&FirstPersonController::hide_gun>("HideGun")
      .op<&FirstPersonController::hold_breath>("Holdbreath")
      .op<&FirstPersonController::stun>("Stun")
      .op<&FirstPersonController::force_camera_rotation>("CameraForceRotation")
      .op<&FirstPersonController::boost>("Boost")
      .op<&FirstPersonController::move>("Move")
      .op<&FirstPersonController::jump>("Jump")
      .op<&FirstPersonController::aim>("Aim");
}

void FirstPersonController::start() {
  if (!view_camera) view_camera = Ref<Camera>(game_object().get_component_in_children<Camera>());
  if (Camera* cam = view_camera.get()) {
    local_camera_position_ = cam->transform().local_position();
    local_camera_rotation_ = cam->transform().local_rotation();
  }
  if (!motor) motor = Ref<CharacterMotor>(game_object().get_component<CharacterMotor>());
  if (auto* body = game_object().get_component<Rigidbody>()) body->freeze_rotation = true;
  original_rotation_ = transform().local_rotation();
}

// Passing true turns the gun view camera on, and false turns it off.
void FirstPersonController::hide_gun(bool visible) {
  if (Camera* view = gun_view_camera.get()) view->set_enabled(visible);
}
// Only the target is set; update closes a tenth of the remaining gap each frame, so the sway
// changes gradually.
void FirstPersonController::hold_breath(float val) {
  breath_hold_target_ = val;
}
void FirstPersonController::stun(float val) {
  stun_y_ = val;
}
// fixed_update eases this offset back to zero, so one call gives a kick that dies away.
void FirstPersonController::force_camera_rotation(Vec3 axis) {
  local_camera_rotation_offset_ = axis;
}
void FirstPersonController::boost(float mult) {
  if (CharacterMotor* m = motor.get()) m->set_boost(mult);
}
void FirstPersonController::move(Vec3 direction_vector) {
  direction_ = direction_vector;
  CharacterMotor* m = motor.get();
  if (!m) return;
  const GameObject* heading = view_root ? view_root.get() : &game_object();
  m->set_move_direction(heading->transform().rotation() * direction_vector);
}
void FirstPersonController::jump(bool jump) {
  if (CharacterMotor* m = motor.get()) m->set_jump(jump);
}
void FirstPersonController::aim(Vec3 aim_direction) {
  mouse_direction_ = Vec2{aim_direction.x, aim_direction.y};
}

float FirstPersonController::body_speed() const {
  const CharacterMotor* m = motor.get();
  return m ? m->velocity().length() : 0.0f;
}

void FirstPersonController::update() {
  const float dt = time().delta();
  const float scale = time().time_scale();
  if (CharacterMotor* m = motor.get()) m->ease_boost(dt);
  // A twentieth of the stun goes each frame: 20 becomes 19, then 18.05.
  stun_y_ += (0 - stun_y_) / 20;

  if (noise) {
    const float t = static_cast<float>(time().time());
    // The wobble closes a hundredth of the gap to a random target each frame, times the time
    // scale, so it drifts instead of jumping and holds still at scale 0.
    noise_delta_x_ += scale * ((noise_x * std::cos(t) * wobble_draw() / 5) - noise_delta_x_) / 100;
    noise_delta_y_ += scale * ((noise_y * std::sin(t) * wobble_draw() / 5) - noise_delta_y_) / 100;
  } else {
    noise_delta_x_ = noise_delta_y_ = 0;
  }

  // The last aim stays in mouse_direction_ and is added every frame, so the caller has to send
  // zero to stop the turn.
  rotation_x_temp_ +=
      mouse_direction_.x * sensitivity_x * sensitivity_x_mult + noise_delta_x_ * breath_hold_;
  rotation_y_temp_ +=
      mouse_direction_.y * sensitivity_y * sensitivity_y_mult + noise_delta_y_ * breath_hold_;
  // With mouse_delay 5 and time scale 1, a fifth of the gap closes each frame: from 0 toward 10
  // gives 2, then 3.6. mouse_delay must not be zero.
  rotation_x_ += (rotation_x_temp_ - rotation_x_) / mouse_delay * scale;
  rotation_y_ += (rotation_y_temp_ - rotation_y_) / mouse_delay * scale;
  // Angle and target are reset together; resetting only one would make the smoothing swing the
  // view back through a whole turn.
  if (rotation_x_ >= 360 || rotation_x_ <= -360) rotation_x_ = rotation_x_temp_ = 0;

  rotation_x_ = clamp_angle(rotation_x_, minimum_x, maximum_x);
  rotation_y_ = clamp_angle(rotation_y_, minimum_y, maximum_y);
  // The target is clamped too, so pushing past the limit stores no overshoot that would have to be
  // unwound before the view moves back.
  rotation_y_temp_ = clamp_angle(rotation_y_temp_, minimum_y, maximum_y);

  Transform& carrier = view_root ? view_root->transform() : transform();
  // Pitch is applied inside the yaw, so turning while looking up adds no roll. Stun joins after
  // the clamp and can carry the view past the limits without changing the stored angles.
  carrier.set_local_rotation(original_rotation_ * Quat::angle_axis(rotation_x_, Vec3::up()) *
                             Quat::angle_axis(rotation_y_ + stun_y_, Vec3::left()));

  breath_hold_ += (breath_hold_target_ - breath_hold_) / 10;

  if (Camera* cam = view_camera.get()) {
    const Vec3 now = cam->transform().euler_angles();
    rotation_delta_ = now - last_rotation_;
    last_rotation_ = now;
  }
}

void FirstPersonController::fixed_update() {
  const float s = body_speed() * 0.5f;
  float a = 0, b = 1;
  // Speed 8 gives s = 4 and the fast, wide bob; speed 4 gives s = 2 and the slower one. At s of 1
  // or less a stays 0, which leaves a steady lift of 0.3 and no swing.
  if (s > 3) {
    a = 1.8f;
    b = 2;
  } else if (s > 1) {
    a = 1;
  }
  const float dt = time().fixed_delta();
  local_camera_rotation_offset_ = lerp(local_camera_rotation_offset_, Vec3{}, dt * 3);
  Camera* cam = view_camera.get();
  if (!cam) return;
  const float t = static_cast<float>(time().time());
  Transform& ct = cam->transform();
  // The vertical swing runs at twice the sideways rate, two rises for each full sway, like steps.
  const Vec3 bob{b * 0.2f * std::sin(a * t * 5), b * 0.3f * std::cos(a * t * 10), 0};
  // With a fixed step of 0.02 s, 6 percent of the gap closes each step, which smooths the change
  // from one bob to another.
  ct.set_local_position(lerp(ct.local_position(), local_camera_position_ + bob, dt * 3));
  ct.set_local_rotation(slerp(
      ct.local_rotation(),
      Quat::euler(local_camera_rotation_.euler_angles() + local_camera_rotation_offset_), dt * 3));
}

CORVANE_REGISTER_COMPONENT(FirstPersonController);

}  // namespace corvane::game
