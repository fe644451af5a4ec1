#include "game/progression/progress_keys.h"

#include "game/core/prefs.h"

namespace corvane::game::progress_keys {

namespace {
void create_int(std::string_view key, int32_t value) {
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
}

}  // namespace corvane::game::progress_keys
