#pragma once
// Puts a HUD into a screen mode the way the game does: the starter's start panel and play, the
// pause button, the end of the mission. The pause also freezes time; the clock is set running
// again, so a test sees the mode's gate rather than a stopped clock.
#include "engine/runtime/world.h"
#include "game/mission/mission_hud.h"

namespace corvane::game::testing {

inline void enter_mode(MissionHud& gui, HudMode mode) {
  switch (mode) {
    case HudMode::StartPanel:
      gui.show_start_panel();
      break;
    case HudMode::Playing:
      gui.begin_play();
      break;
    case HudMode::Paused:
      gui.paused_btn_pressed();
      gui.world().time().set_time_scale(1);
      break;
    case HudMode::Ended:
      gui.make_game_end_mode();
      break;
  }
}

}  // namespace corvane::game::testing
