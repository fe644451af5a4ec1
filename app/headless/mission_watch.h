#pragma once
// Follows the missions a run plays, frame by frame, so the summary reports the last one even
// once the result panel's NEXT or MENU has taken the run to another scene (and the game has
// already reset its counters for the next mission).
#include <cstdint>
#include <string>

#include "app/autopilot/mission_view.h"

namespace corvane::app {

struct MissionReport {
  std::string outcome = "none";  // "won", "lost", or "none" (no mission ended)
  MissionCounters counters;
  int32_t coins = 0;
};

class MissionWatch {
 public:
  // After every frame.
  void observe(const World& world);
  // The mission in progress, if one started after the last that ended; else the last that ended;
  // else the live counters with outcome "none".
  MissionReport report() const;

 private:
  bool in_progress_ = false;  // a HUD that has not shown its result
  bool have_ended_ = false;
  MissionReport ended_;  // as it stood in the frame the result first showed
};

}  // namespace corvane::app
