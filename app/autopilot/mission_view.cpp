/*
 * Copies the mission HUD's state and the game's process-wide counters into plain structs that hold
 * no reference back to the game.
 */
#include "app/autopilot/mission_view.h"

#include "game/core/game_state.h"
#include "game/mission/mission_hud.h"
#include "game/mission/mission_manager.h"

namespace corvane::app {

MissionView read_mission(const World& world) {
  MissionView s;
  const auto* gui = world.find_object_of_type<game::MissionHud>();
  // Without a HUD the defaults stand, so ended() is false.
  if (!gui) return s;
  s.has_hud = true;
  s.mode = gui->mode();
  s.result_shown = gui->is_game_ended();
  s.won = gui->game_status();
  s.coins = gui->total_coins();
  return s;
}

MissionCounters read_counters() {
  using game::MissionManager;
  // Filled by position: keep the order of MissionCounters' fields.
  return {game::process_state().level_no, game::mission_state().soldier_killed,
          game::mission_state().headshots, game::mission_state().heli_destroyed,
          game::mission_state().humvee_destroyed};
}

}  // namespace corvane::app
