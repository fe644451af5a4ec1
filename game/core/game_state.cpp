/*
 * Owns both state structs; the resets assign in place, so references handed out earlier stay valid
 * and see the new values.
 */
#include "game/core/game_state.h"

namespace corvane::game {

namespace {
MissionState mission_;
ProcessState process_;
}  // namespace

MissionState& mission_state() {
  return mission_;
}
ProcessState& process_state() {
  return process_;
}

void reset_mission_state() {
  mission_ = MissionState{};
}

void reset_game_state() {
  reset_mission_state();
  process_ = ProcessState{};
}

}  // namespace corvane::game
