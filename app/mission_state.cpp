/*
 * Takes plain snapshots of a mission: the HUD's state is looked up in the given world, while the
 * counters come from statics and need no world.
 */
#include "app/mission_state.h"

#include "game/mission/mission_manager.h"
#include "game/mission/mission_hud.h"

namespace corvane::app {

MissionState read_mission(const World& world) {
  MissionState s;
  const auto* gui = world.find_object_of_type<game::MissionHud>();
  // Without a HUD, has_hud is left untouched.
  if (!gui) return s;
  s.has_hud = true;
  s.mode = gui->mode;
  s.result_shown = gui->is_game_ended;
  s.won = gui->game_status;
  s.coins = gui->total_coins;
  return s;
}

MissionCounters read_counters() {
  using game::MissionManager;
  return {MissionManager::level_no, MissionManager::soldier_killed, MissionManager::headshots,
          MissionManager::heli_destroyed, MissionManager::humvee_destroyed};
}

}  // namespace corvane::app
