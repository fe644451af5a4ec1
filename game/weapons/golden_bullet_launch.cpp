/*
 * Sends the bullet off once from start(), after detaching the barrel and muzzle so that they stay
 * at the gun and expire on their own timers.
 */
#include "game/weapons/golden_bullet_launch.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"

namespace corvane::game {

void GoldenBulletLaunch::describe(ComponentDescriber<GoldenBulletLaunch>& d) {
  d.field<&GoldenBulletLaunch::barrel_obj>("barrel_obj")
      .field<&GoldenBulletLaunch::muzzle>("muzzle");
  d.op<&GoldenBulletLaunch::reached_at_point>("reached_at_point");
}

void GoldenBulletLaunch::on_enable() {
  send("play_fire_sound"_n);
}

void GoldenBulletLaunch::start() {
  if (GameObject* b = barrel_obj.get()) b->set_parent(nullptr);
  if (GameObject* m = muzzle.get()) m->set_parent(nullptr);
  reached_at_point();
}

void GoldenBulletLaunch::reached_at_point() {
  if (reached_) return;
  // Set before start_moving is sent, so a repeated call by name cannot restart the flight.
  reached_ = true;
  Ref<GameObject> self(&game_object());
  if (GameObject* m = muzzle.get()) {
    m->set_active(true);
    world().destroy(*m, kMuzzleLife);
  }
  send("start_moving"_n);
  if (GameObject* b = barrel_obj.get()) world().destroy(*b, kBarrelLife);
  // The start_moving handlers may have removed this object, so the reference is tested again.
  if (self) send("play_moving_sound"_n);
}

CORVANE_REGISTER_COMPONENT(GoldenBulletLaunch);

}  // namespace corvane::game
