#pragma once
// Weapon feel on top of the look: recoil kick (stunY), the aiming wobble while zoomed, breath
// damping, camera bob, and hiding the weapon view while zoomed. The gun writes its fields.
#include "engine/runtime/quaternion.h"
#include "engine/runtime/registry.h"
#include "game/weapons/engine_links.h"

namespace corvane::game {

class CharacterMotor;

class FirstPersonController : public Component {
  CORVANE_COMPONENT_AS(FirstPersonController, "FPSController")
 public:
  static void describe(ComponentDescriber<FirstPersonController>& d);

  Ref<CharacterMotor> motor;
  Vec2 mouseDirection{};
  Ref<Camera> FPSCamera;
  Ref<GameObject> FPSmain;
  Ref<Camera> GunView;
  float sensitivityXMult = 1, sensitivityYMult = 1;
  float sensitivityX = 15, sensitivityY = 15;
  float minimumX = -360, maximumX = 360;
  float minimumY = -60, maximumY = 60;
  float delayMouse = 3;
  float noiseX = 0.1f, noiseY = 0.1f;
  bool Noise = false;
  float rotationX = 0, rotationY = 0, rotationXtemp = 0, rotationYtemp = 0;
  Quat originalRotation{};
  float noisedeltaX = 0, noisedeltaY = 0;
  float stunY = 0;
  float breathHolderValtarget = 1, breathHolderVal = 1;
  Vec3 direction{};
  Vec3 rotationDif{};
  Vec3 lastRotation{};
  Vec3 localCameraPositionTemp{};
  Quat localCameraRotationTemp{};
  Vec3 localCameraRotationOffset{};

  void HideGun(bool visible);
  void Holdbreath(float val);
  void Stun(float val);
  void CameraForceRotation(Vec3 axis);
  void Boost(float mult);
  void Move(Vec3 directionVector);
  void Jump(bool jump);
  void Aim(Vec3 aim_direction);

  // Speed of the character body, 0 without one.
  float body_speed() const;

 protected:
  void start() override;
  void update() override;
  void fixed_update() override;
};

}  // namespace corvane::game
