#pragma once
// The screen codes the game reports to the host through changeState. The host reads the
// numbers, so they never change.
#include <cstdint>

namespace corvane::game {

enum class HostScreen : int32_t {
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

}  // namespace corvane::game
