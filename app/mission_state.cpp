#include "app/mission_state.h"

#include "game/mission/GameManager.h"
#include "game/mission/InGameGUI.h"

namespace corvane::app {

MissionState read_mission(const World& world) {
  MissionState s;
  const auto* gui = world.find_object_of_type<game::InGameGUI>();
  if (!gui) return s;
  s.has_hud = true;
  s.mode = gui->Mode;
  s.result_shown = gui->is_game_ended;
  s.won = gui->game_status;
  s.coins = gui->total_coins;
  return s;
}

MissionCounters read_counters() {
  using game::GameManager;
  return {GameManager::level_no, GameManager::soldier_killed, GameManager::headshots,
          GameManager::heli_destroyed, GameManager::humvee_destroyed};
}

}  // namespace corvane::app
