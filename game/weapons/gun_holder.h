#pragma once
// The weapon holder on the player: owns the guns and forwards fire, zoom and reload to the one
// in hand. The gun index is the weapon number itself.
#include <cstdint>
#include <vector>

#include "engine/runtime/registry.h"
#include "game/weapons/engine_links.h"

namespace corvane::game {

class Gun;

class GunHolder : public Component {
  CORVANE_COMPONENT_AS(GunHolder, "GunHanddle")
 public:
  static void describe(ComponentDescriber<GunHolder>& d);

  Ref<Camera> FPScamera;
  std::vector<Ref<Gun>> Guns;
  int32_t GunIndex = 0;
  Ref<Gun> CurrentGun;

  void Shoot();
  void Zoom();
  void Reload();
  void ZoomAdjust(int32_t delta);
  void SwitchGun(int32_t index);
  void SwitchNextGun();
  void HoldBreath(int32_t noiseMult);
  void hide_gun();

 protected:
  void start() override;
};

}  // namespace corvane::game
