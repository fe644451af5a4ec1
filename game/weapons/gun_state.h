#pragma once
// The gun's fire cycle.
#include <cstdint>

namespace corvane::game {

enum class GunState : int32_t {
  Ready = 0,        // may fire
  CoolingDown = 1,  // a shot went off; waits the cool-down
  CyclingBolt = 2,  // the bolt clip runs and chambers the next round
  NeedsReload = 3,  // the clip is empty; the reload starts once there is a clip and ammo
  Reloading = 4,
};

}  // namespace corvane::game
