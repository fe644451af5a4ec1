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

  // Authored: content fields, in registration order.
  Ref<Camera> view_camera;
  std::vector<Ref<Gun>> guns;

  void shoot();
  void zoom();
  void reload();
  void zoom_adjust(int32_t delta);
  void switch_gun(int32_t index);
  void switch_next_gun();
  void hold_breath(int32_t noise_mult);
  void hide_gun();

  int32_t gun_index() const { return gun_index_; }
  Gun* current_gun() const;

 protected:
  void start() override;

 private:
  int32_t gun_index_ = 0;
  Ref<Gun> current_gun_;
};

}  // namespace corvane::game
