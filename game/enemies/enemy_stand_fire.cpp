/*
 * Passes a fire_shot call on to the weapon if the weapon is running, the soldier is alive and the
 * HUD mode allows it. A failed check drops the shot silently.
 */
#include "game/enemies/enemy_stand_fire.h"

#include "engine/runtime/game_object.h"
#include "game/enemies/enemy_damage.h"
#include "game/enemies/enemy_links.h"
#include "game/enemies/enemy_weapon_controller.h"

namespace corvane::game {

void enemy_stand_fire::describe(ComponentDescriber<enemy_stand_fire>& d) {
  d.field<&enemy_stand_fire::weapon>("weapon");
  d.op<&enemy_stand_fire::fire_shot>("fire_shot");
}

void enemy_stand_fire::awake() {
  damage_ = Ref<enemy_damage>(game_object().get_component<enemy_damage>());
}

void enemy_stand_fire::fire_shot() {
  enemy_weapon_controller* gun = weapon.get();
  // shoot is called directly, so a disabled weapon has to be stopped here.
  if (!gun || !gun->is_active_and_enabled()) return;
  // A soldier without enemy_damage counts as alive.
  if (const enemy_damage* d = damage_.get(); d && d->is_dead) return;
  if (enemy_links::hud_mode(gun->gui_script.get()) != 0) return;
  gun->shoot();
}

CORVANE_REGISTER_COMPONENT(enemy_stand_fire);

}  // namespace corvane::game
