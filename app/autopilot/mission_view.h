#pragma once
// What the autopilot and the mission watch see of a mission, to know when it is over and how it
// went: the HUD's screen mode and result, and the process-wide counters. Read-only; the game's
// own mission state stays in game/.
#include <cstdint>

#include "engine/runtime/world.h"
#include "game/mission/hud_mode.h"

namespace corvane::app {

// The mission as its HUD shows it.
struct MissionView {
  bool has_hud = false;
  game::HudMode mode = game::HudMode::Playing;  // the HUD's screen mode
  bool result_shown = false;
  bool won = false;   // meaningful once result_shown
  int32_t coins = 0;  // the mission's coins as the result panel shows them
  // The mission is over: the result on screen.
  bool ended() const { return has_hud && mode == game::HudMode::Ended && result_shown; }
};

MissionView read_mission(const World& world);

struct MissionCounters {
  int32_t level = 0;
  int32_t soldier_killed = 0;
  int32_t headshots = 0;
  int32_t heli_destroyed = 0;
  int32_t humvee_destroyed = 0;
};

MissionCounters read_counters();

}  // namespace corvane::app
