#pragma once
// Flickers the muzzle light: it switches on and off with random pauses while its object shows.
#include "engine/runtime/registry.h"
#include "engine/runtime/routine.h"

namespace corvane {
class Light;
}

namespace corvane::game {

class MuzzleLightFlicker : public Component {
  CORVANE_COMPONENT_AS(MuzzleLightFlicker, "LightFlickering")
 public:
  static void describe(ComponentDescriber<MuzzleLightFlicker>& d);

  // Authored: content fields, in registration order.
  float min_wait_time = 0.02f;
  float max_wait_time = 0.08f;
  Ref<Light> muzzle_flash_light;

 protected:
  void update() override;
  void on_disable() override;

 private:
  Routine flash();
  // One flashing routine at a time, however many frames ask for it.
  bool flashing_ = false;
};

}  // namespace corvane::game
