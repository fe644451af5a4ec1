/*
 * Lights as many round markers as the count it is given, starting from the loadout's clip size
 * level, or from one when there is no loadout.
 */
#include "game/weapons/clip_display.h"

#include "game/core/ui_helpers.h"
#include "game/progression/weapon_loadout.h"

namespace corvane::game {

void ClipDisplay::describe(ComponentDescriber<ClipDisplay>& d) {
  d.field<&ClipDisplay::bullets>("bullets").field<&ClipDisplay::fired_bullet_anim>(
      "fired_bullet_anim");
  d.op<&ClipDisplay::set_bullet_active>("set_bullet_active");
}

void ClipDisplay::start() {
  const WeaponLoadout* data = WeaponLoadout::instance();
  const int32_t level = data ? data->clip_size_level() : 1;
  set_bullet_active(level);
  last_time_bullets_ = level;
}

void ClipDisplay::set_bullet_active(int32_t numbers) {
  if (numbers < last_time_bullets_) ui::set_shown(fired_bullet_anim, true);
  // Marker i shows when numbers is at least i: a count of 3 lights 1 to 3 and hides the rest.
  for (size_t i = 1; i < bullets.size(); ++i)
    ui::set_shown(bullets[i], numbers >= static_cast<int32_t>(i));
}

CORVANE_REGISTER_COMPONENT(ClipDisplay);

}  // namespace corvane::game
