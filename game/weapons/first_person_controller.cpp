#include "game/weapons/first_person_controller.h"

#include <cmath>

#include "engine/physics/rigidbody.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "game/weapons/character_motor.h"

namespace corvane::game {

namespace {
float clamp_angle(float angle, float lo, float hi) {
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
      .field<&FirstPersonController::mouseDirection>("mouseDirection")
      .field<&FirstPersonController::FPSCamera>("FPSCamera")
      .field<&FirstPersonController::FPSmain>("FPSmain")
      .field<&FirstPersonController::GunView>("GunView")
      .field<&FirstPersonController::sensitivityXMult>("sensitivityXMult")
      .field<&FirstPersonController::sensitivityYMult>("sensitivityYMult")
      .field<&FirstPersonController::sensitivityX>("sensitivityX")
      .field<&FirstPersonController::sensitivityY>("sensitivityY")
      .field<&FirstPersonController::minimumX>("minimumX")
      .field<&FirstPersonController::maximumX>("maximumX")
      .field<&FirstPersonController::minimumY>("minimumY")
      .field<&FirstPersonController::maximumY>("maximumY")
      .field<&FirstPersonController::delayMouse>("delayMouse")
      .field<&FirstPersonController::noiseX>("noiseX")
      .field<&FirstPersonController::noiseY>("noiseY")
      .field<&FirstPersonController::Noise>("Noise")
      .field<&FirstPersonController::rotationX>("rotationX")
      .field<&FirstPersonController::rotationY>("rotationY")
      .field<&FirstPersonController::rotationXtemp>("rotationXtemp")
      .field<&FirstPersonController::rotationYtemp>("rotationYtemp")
      .field<&FirstPersonController::noisedeltaX>("noisedeltaX")
      .field<&FirstPersonController::noisedeltaY>("noisedeltaY")
      .field<&FirstPersonController::stunY>("stunY")
      .field<&FirstPersonController::breathHolderValtarget>("breathHolderValtarget")
      .field<&FirstPersonController::breathHolderVal>("breathHolderVal")
      .field<&FirstPersonController::direction>("direction")
      .field<&FirstPersonController::rotationDif>("rotationDif")
      .field<&FirstPersonController::lastRotation>("lastRotation")
      .field<&FirstPersonController::localCameraPositionTemp>("localCameraPositionTemp")
      .field<&FirstPersonController::localCameraRotationOffset>("localCameraRotationOffset");
  d.op<&FirstPersonController::HideGun>("HideGun")
      .op<&FirstPersonController::Holdbreath>("Holdbreath")
      .op<&FirstPersonController::Stun>("Stun")
      .op<&FirstPersonController::CameraForceRotation>("CameraForceRotation")
      .op<&FirstPersonController::Boost>("Boost")
      .op<&FirstPersonController::Move>("Move")
      .op<&FirstPersonController::Jump>("Jump")
      .op<&FirstPersonController::Aim>("Aim");
}

void FirstPersonController::start() {
  if (!FPSCamera) FPSCamera = Ref<Camera>(game_object().get_component_in_children<Camera>());
  if (Camera* cam = FPSCamera.get()) {
    localCameraPositionTemp = cam->transform().local_position();
    localCameraRotationTemp = cam->transform().local_rotation();
  }
  if (!motor) motor = Ref<CharacterMotor>(game_object().get_component<CharacterMotor>());
  if (auto* body = game_object().get_component<Rigidbody>()) body->freeze_rotation = true;
  originalRotation = transform().local_rotation();
}

void FirstPersonController::HideGun(bool visible) {
  if (Camera* view = GunView.get()) set_camera_enabled(*view, visible);
}
void FirstPersonController::Holdbreath(float val) {
  breathHolderValtarget = val;
}
void FirstPersonController::Stun(float val) {
  stunY = val;
}
void FirstPersonController::CameraForceRotation(Vec3 axis) {
  localCameraRotationOffset = axis;
}
void FirstPersonController::Boost(float mult) {
  if (CharacterMotor* m = motor.get()) m->boost = mult;
}
void FirstPersonController::Move(Vec3 directionVector) {
  direction = directionVector;
  CharacterMotor* m = motor.get();
  if (!m) return;
  const GameObject* heading = FPSmain ? FPSmain.get() : &game_object();
  m->input_move_direction = heading->transform().rotation() * directionVector;
}
void FirstPersonController::Jump(bool jump) {
  if (CharacterMotor* m = motor.get()) m->input_jump = jump;
}
void FirstPersonController::Aim(Vec3 aim_direction) {
  mouseDirection = Vec2{aim_direction.x, aim_direction.y};
}

float FirstPersonController::body_speed() const {
  const CharacterMotor* m = motor.get();
  return m ? m->velocity().length() : 0.0f;
}

void FirstPersonController::update() {
  const float dt = time().delta();
  const float scale = time().time_scale();
  if (CharacterMotor* m = motor.get()) m->boost += (1 - m->boost) * dt;
  stunY += (0 - stunY) / 20;

  if (Noise) {
    const float t = static_cast<float>(time().time());
    noisedeltaX += scale * ((noiseX * std::cos(t) * wobble_draw() / 5) - noisedeltaX) / 100;
    noisedeltaY += scale * ((noiseY * std::sin(t) * wobble_draw() / 5) - noisedeltaY) / 100;
  } else {
    noisedeltaX = noisedeltaY = 0;
  }

  rotationXtemp +=
      mouseDirection.x * sensitivityX * sensitivityXMult + noisedeltaX * breathHolderVal;
  rotationYtemp +=
      mouseDirection.y * sensitivityY * sensitivityYMult + noisedeltaY * breathHolderVal;
  rotationX += (rotationXtemp - rotationX) / delayMouse * scale;
  rotationY += (rotationYtemp - rotationY) / delayMouse * scale;
  if (rotationX >= 360 || rotationX <= -360) rotationX = rotationXtemp = 0;

  rotationX = clamp_angle(rotationX, minimumX, maximumX);
  rotationY = clamp_angle(rotationY, minimumY, maximumY);
  rotationYtemp = clamp_angle(rotationYtemp, minimumY, maximumY);

  Transform& carrier = FPSmain ? FPSmain->transform() : transform();
  carrier.set_local_rotation(originalRotation * Quat::angle_axis(rotationX, Vec3::up()) *
                             Quat::angle_axis(rotationY + stunY, Vec3::left()));

  breathHolderVal += (breathHolderValtarget - breathHolderVal) / 10;

  if (Camera* cam = FPSCamera.get()) {
    const Vec3 now = cam->transform().euler_angles();
    rotationDif = now - lastRotation;
    lastRotation = now;
  }
}

void FirstPersonController::fixed_update() {
  const float s = body_speed() * 0.5f;
  float a = 0, b = 1;
  if (s > 3) {
    a = 1.8f;
    b = 2;
  } else if (s > 1) {
    a = 1;
  }
  const float dt = time().fixed_delta();
  localCameraRotationOffset = lerp(localCameraRotationOffset, Vec3{}, dt * 3);
  Camera* cam = FPSCamera.get();
  if (!cam) return;
  const float t = static_cast<float>(time().time());
  Transform& ct = cam->transform();
  const Vec3 bob{b * 0.2f * std::sin(a * t * 5), b * 0.3f * std::cos(a * t * 10), 0};
  ct.set_local_position(lerp(ct.local_position(), localCameraPositionTemp + bob, dt * 3));
  ct.set_local_rotation(slerp(
      ct.local_rotation(),
      Quat::euler(localCameraRotationTemp.euler_angles() + localCameraRotationOffset), dt * 3));
}

CORVANE_REGISTER_COMPONENT(FirstPersonController);

}  // namespace corvane::game
