#include "game/progression/progress_keys.h"

#include <string>

#include "engine/runtime/log.h"
#include "game/core/game_state.h"
#include "game/core/prefs.h"

namespace corvane::game::progress_keys {

namespace {
void create_int(std::string_view key, int32_t value) {
  // Presence counts, not the value: a player who has spent down to 0 coins is not given 100 again.
  if (!Prefs::has_key(key)) Prefs::set_int(key, value);
}
void create_float(std::string_view key, float value) {
  if (!Prefs::has_key(key)) Prefs::set_float(key, value);
}
}  // namespace

void create_first_run_keys() {
  create_int(total_coins, 100);
  create_int(air_strike_count, 1);
  create_int(med_kit_count, 1);
  create_int(armour_selected, -1);
  create_int(armour_equipped, 0);
  create_int(rate_us_pressed, 0);
  create_float(sound_value, 0.5f);
  create_float(music_value, 0.5f);
  create_int(levels_unlocked, 1);
  // A save may say more levels are open than exist (an older game opened a 31st after the
  // last win) or fewer than one: held to the campaign, so no progress is lost and no panel
  // offers a level that is not there.
  const int32_t open = Prefs::get_int(levels_unlocked, 1);
  const int32_t held = open < 1 ? 1 : open > kLevelCount ? kLevelCount : open;
  if (held != open) {
    log("levels_unlocked " + std::to_string(open) + " is outside 1-" + std::to_string(kLevelCount) +
        "; held to " + std::to_string(held));
    Prefs::set_int(levels_unlocked, held);
  }
}

}  // namespace corvane::game::progress_keys
