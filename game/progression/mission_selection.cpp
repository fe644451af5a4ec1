/*
 * Shows one mission display at a time, taken from the open or the locked list. on_enable derives
 * the highest open mission from the stored level count, and the next and previous buttons then
 * page with wrap-around. Paging moves a member of this component and leaves the mission in process
 * state alone.
 */
#include "game/progression/mission_selection.h"

#include "engine/runtime/log.h"
#include "engine/runtime/world.h"
#include "game/core/lookups.h"
#include "game/core/prefs.h"
#include "game/core/ui_helpers.h"
#include "game/progression/progress_keys.h"

namespace corvane::game {

namespace {
// Ignores an index outside the list, so mission_locked may be shorter than mission_unlocked, whose
// size alone sets the number of missions.
void show_entry(const std::vector<Ref<GameObject>>& list, int32_t index, bool shown) {
  if (index >= 0 && index < static_cast<int32_t>(list.size())) ui::set_shown(list[index], shown);
}
}  // namespace

void MissionSelection::describe(ComponentDescriber<MissionSelection>& d) {
  d.field<&MissionSelection::mission_unlocked>("mission_unlocked")
      .field<&MissionSelection::mission_locked>("mission_locked");
  d.op<&MissionSelection::next_pressed>("next_btn_pressed")
      .op<&MissionSelection::prev_pressed>("prev_btn_pressed");
}

void MissionSelection::hide_all() {
  for (const auto& o : mission_unlocked) ui::set_shown(o, false);
  for (const auto& o : mission_locked) ui::set_shown(o, false);
}

void MissionSelection::show_current() {
  // With 12 levels unlocked the limit is 12 / 10 = 1, so missions 0 and 1 show as open and 2 as
  // locked.
  const bool locked = current_mission_ > unlocked_limit_;
  show_entry(locked ? mission_locked : mission_unlocked, current_mission_, true);
}

void MissionSelection::on_enable() {
  levels_unlocked_ = Prefs::get_int(progress_keys::levels_unlocked, 1);
  unlocked_limit_ = levels_unlocked_ / levels_in_mission;
  hide_all();
  // Past mission 2 the panel opens on mission 0 and keeps the mission last shown.
  if (unlocked_limit_ > 2) {
    show_entry(mission_unlocked, 0, true);
  } else if (unlocked_limit_ < total_missions()) {
    current_mission_ = unlocked_limit_;
    show_entry(mission_unlocked, current_mission_, true);
  } else {
    // Reached when the limit is at most 2 but the list has no display for it; the panel falls back
    // to mission 0.
    log("mission_sel_locking: no display for mission " + std::to_string(unlocked_limit_));
    current_mission_ = 0;
    show_entry(mission_unlocked, 0, true);
  }
  send_to_main_camera(world(), "Click"_n);
}

void MissionSelection::next_pressed() {
  if (total_missions() == 0) return;
  hide_all();
  current_mission_ = current_mission_ + 1 >= total_missions() ? 0 : current_mission_ + 1;
  show_current();
  send_to_main_camera(world(), "Click"_n);
}

void MissionSelection::prev_pressed() {
  // With an empty list the step below would set the current mission to -1.
  if (total_missions() == 0) return;
  hide_all();
  // Wraps backwards: with three missions, 0 goes to 2.
  current_mission_ = current_mission_ <= 0 ? total_missions() - 1 : current_mission_ - 1;
  show_current();
  send_to_main_camera(world(), "Click"_n);
}

CORVANE_REGISTER_COMPONENT(MissionSelection);

}  // namespace corvane::game
