/*
 * Watches missions from frame to frame and holds the last result, which report returns until a new
 * mission is under way.
 */
#include "app/headless/mission_watch.h"

namespace corvane::app {

void MissionWatch::observe(const World& world) {
  const MissionView mission = read_mission(world);
  if (!mission.has_hud) {
    in_progress_ = false;
    return;
  }
  if (!mission.ended()) {
    in_progress_ = true;
    return;
  }
  // Only the first look at a result is stored, so counters that change afterwards do not alter it.
  if (!in_progress_ && have_ended_) return;  // the same result, still on screen
  in_progress_ = false;
  have_ended_ = true;
  ended_.outcome = mission.won ? "won" : "lost";
  ended_.counters = read_counters();
  ended_.coins = mission.coins;
}

MissionReport MissionWatch::report() const {
  if (have_ended_ && !in_progress_) return ended_;
  MissionReport live;
  live.counters = read_counters();
  return live;
}

}  // namespace corvane::app
