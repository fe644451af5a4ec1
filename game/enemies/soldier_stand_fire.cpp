/*
 * Turns the soldier to the player and shoots its weapon each time the firing clip asks, provided
 * the gun is on, the soldier lives and the game is in play with no kill-cam. The health and the
 * player are looked up at creation; fire_shot looks for the player again while it has none.
 */
#include "game/enemies/soldier_stand_fire.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"
#include "game/core/game_state.h"
#include "game/core/names.h"
#include "game/enemies/enemy_gun.h"
#include "game/enemies/enemy_links.h"
#include "game/enemies/facing.h"
#include "game/enemies/soldier_health.h"

namespace corvane::game {

void SoldierStandFire::describe(ComponentDescriber<SoldierStandFire>& d) {
  d.field<&SoldierStandFire::weapon>("weapon");
  d.op<&SoldierStandFire::fire_shot>("fire_shot");
}

void SoldierStandFire::awake() {
  damage_ = Ref<SoldierHealth>(game_object().get_component<SoldierHealth>());
  if (GameObject* p = world().find_with_tag(tags::Player))
    player_ = TransformRef(Ref<GameObject>(p));
}

void SoldierStandFire::fire_shot() {
  EnemyGun* gun = weapon.get();
  if (!gun || !gun->is_active_and_enabled()) return;
  if (const SoldierHealth* d = damage_.get(); d && d->is_dead()) return;
  if (enemy_links::hud_mode(gun->gui_script().get()) != HudMode::Playing) return;
  if (mission_state().golden_bullet_running) return;
  // Every stand, not only the first: a soldier never fires with its back to the player.
  if (!player_)
    if (GameObject* p = world().find_with_tag(tags::Player))
      player_ = TransformRef(Ref<GameObject>(p));
  // Turning comes before the shot, so the gun fires from the new facing. With no player found it
  // shoots the way it stands.
  if (const Transform* p = player_.get()) facing::turn_to(transform(), p->position());
  gun->shoot();
}

CORVANE_REGISTER_COMPONENT(SoldierStandFire);

}  // namespace corvane::game
