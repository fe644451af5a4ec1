#pragma once
// The screen now showing, as reported to the host (changeState). The numbers are what the host
// receives.
#include <cstdint>

namespace corvane::game {

enum class ScreenState : int32_t {
  MainMenu = 1,
  Settings = 2,
  MissionSelection = 3,
  LevelSelection = 4,
  WeaponSelection = 5,
  WeaponUpgrade = 6,
  Store = 7,
  MissionLoading = 8,
  MissionRunning = 9,
  MissionPaused = 10,
};

// Through the bridge; one log line and nothing else when there is none.
void report_screen_state(ScreenState state);

}  // namespace corvane::game
