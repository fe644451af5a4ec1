/*
 * Gives enemy code one place to reach the HUD, the kill count and pooled effects. A level without
 * a HUD still counts kills and counts as playing, so callers need no null checks of their own.
 */
#include "game/enemies/enemy_links.h"

#include "engine/runtime/registry.h"
#include "game/core/game_state.h"
#include "game/core/names.h"
#include "game/mission/mission_hud.h"
#include "game/mission/mission_manager.h"
#include "game/weapons/effect_pool.h"

namespace corvane::game::enemy_links {

MissionHud* find_hud(World& world) {
  GameObject* hud = world.find_with_tag(tags::ingamegui);
  return hud ? hud->get_component<MissionHud>() : nullptr;
}

void count_soldier_killed(World& world) {
  mission_state().soldier_killed += 1;
  if (MissionHud* gui = find_hud(world)) gui->update_soldier_killed();
}

HudMode hud_mode(const MissionHud* hud) {
  return hud ? hud->mode() : HudMode::Playing;
}

GameObject* spawn_effect(World& world, const TemplateRef& effect, const Vec3& at,
                         const Quat& rotation) {
  if (!effect) return nullptr;
  // Blood on every hit comes from the scene's pool when it has one.
  if (EffectPool* pool = EffectPool::find(world, effect)) return pool->show(at, rotation);
  // Reached only when no pool serves this template; a pool's answer is returned as it is, without
  // falling back to a new instance.
  return instantiate_template(world, effect, at, rotation);
}

}  // namespace corvane::game::enemy_links
