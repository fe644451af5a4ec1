/*
 * Toggles a Light from an endless routine with a random wait between toggles; update() starts it,
 * on_disable() stops it, and flashing_ keeps the two in step.
 */
#include "game/weapons/muzzle_light_flicker.h"

#include "engine/render/light.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/random.h"

namespace corvane::game {

void MuzzleLightFlicker::describe(ComponentDescriber<MuzzleLightFlicker>& d) {
  d.field<&MuzzleLightFlicker::min_wait_time>("minWaitTime")
      .field<&MuzzleLightFlicker::max_wait_time>("maxWaitTime")
      .field<&MuzzleLightFlicker::muzzle_flash_light>("MuzzleFlashLight");
}

void MuzzleLightFlicker::update() {
  // While no Light is set or found on this object, the search repeats each frame.
  if (!muzzle_flash_light) muzzle_flash_light = Ref<Light>(game_object().get_component<Light>());
  if (flashing_) return;
  flashing_ = true;
  start_routine(flash(), "Flashing"_n);
}

void MuzzleLightFlicker::on_disable() {
  stop_routine("Flashing"_n);
  // Without this reset, update() would start no new routine after the object is enabled again.
  flashing_ = false;
}

Routine MuzzleLightFlicker::flash() {
  while (true) {
    if (Light* light = muzzle_flash_light.get()) light->set_enabled(!light->enabled());
    co_await wait_seconds(Random::range(min_wait_time, max_wait_time));
  }
}

CORVANE_REGISTER_COMPONENT(MuzzleLightFlicker);

}  // namespace corvane::game
