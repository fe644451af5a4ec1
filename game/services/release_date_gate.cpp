/*
 * Works out dev_release in the process state from a stored flag, the UTC date and the number of
 * unlocked levels. awake() takes a non-zero stored flag as final; otherwise it compares today's
 * date through released_on(). Only an "on" result is stored, so an "off" one is worked out again
 * at the next creation.
 */
#include "game/services/release_date_gate.h"

#include "engine/runtime/log.h"
#include "game/core/app_services.h"
#include "game/core/game_state.h"
#include "game/core/prefs.h"

namespace corvane::game {

namespace {
constexpr std::string_view kDevRel = "dev_rel";
constexpr std::string_view kLevelsUnlocked = "levels_unlocked";
}  // namespace

void ReleaseDateGate::describe(ComponentDescriber<ReleaseDateGate>& d) {
  d.field<&ReleaseDateGate::expected_date>("expected_date")
      .field<&ReleaseDateGate::expected_month>("expected_month")
      .field<&ReleaseDateGate::expected_year>("expected_year");
}

// The larger unit decides as soon as it differs, so the day counts only within the same year and
// month. With the default date, 1 June 2016 passes on the month although 1 is below 28, and 28 May
// itself passes too.
bool ReleaseDateGate::released_on(int32_t year, int32_t month, int32_t day) const {
  if (year != expected_year) return year > expected_year;
  if (month != expected_month) return month > expected_month;
  return day >= expected_date;
}

void ReleaseDateGate::awake() {
  bool& dev_release = process_state().dev_release;
  if (!Prefs::has_key(kDevRel)) Prefs::set_int(kDevRel, 0);
  if (Prefs::get_int(kDevRel, 0) != 0) {
    dev_release = true;
    log("read_date: post-release ads on (stored)");
    return;
  }
  const UtcDate today = AppServices::services().utc_date();
  year_ = today.year;
  month_ = today.month;
  day_ = today.day;
  const bool released = released_on(year_, month_, day_);
  const int32_t levels = Prefs::get_int(kLevelsUnlocked, 0);
  // Both conditions are needed: after the date, a count of 2 still gives off and 3 gives on.
  dev_release = released && levels > 2;
  if (dev_release) Prefs::set_int(kDevRel, 1);
  log(std::string("read_date: post-release ads ") + (dev_release ? "on" : "off") + " (" +
      (released ? "released" : "before the release date") + ", levels_unlocked " +
      std::to_string(levels) + ")");
}

CORVANE_REGISTER_COMPONENT(ReleaseDateGate);

}  // namespace corvane::game
