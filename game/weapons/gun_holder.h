#pragma once
// The weapon holder on the player: owns the guns and forwards fire, zoom and reload to the one
// in hand. The gun index is the weapon number itself.
#include <cstdint>
#include <vector>

#include "engine/render/camera.h"
#include "engine/runtime/registry.h"

namespace corvane::game {

class Gun;

class GunHolder : public Component {
  CORVANE_COMPONENT_AS(GunHolder, "GunHanddle")
 public:
  static void describe(ComponentDescriber<GunHolder>& d);

  Ref<Camera> view_camera;
  std::vector<Ref<Gun>> guns;
  int32_t gun_index = 0;
  Ref<Gun> current_gun;

  void shoot();
  void zoom();
  void reload();
  void zoom_adjust(int32_t delta);
  void switch_gun(int32_t index);
  void switch_next_gun();
  void hold_breath(int32_t noise_mult);
  void hide_gun();

 protected:
  void start() override;
};

}  // namespace corvane::game
