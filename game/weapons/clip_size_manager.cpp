/*
 * Shows as many bullet markers as the count passed in; the first count is game_data's
 * ist_clip_size, or 1 without an instance.
 */
#include "game/weapons/clip_size_manager.h"

#include "game/core/ui_helpers.h"
#include "game/progression/game_data.h"

namespace corvane::game {

void clip_size_manager::describe(ComponentDescriber<clip_size_manager>& d) {
  d.field<&clip_size_manager::bullets>("bullets")
      .field<&clip_size_manager::fired_bullet_anim>("fired_bullet_anim")
      .field<&clip_size_manager::last_time_bullets>("last_time_bullets");
  d.op<&clip_size_manager::set_bullet_active>("set_bullet_active");
}

void clip_size_manager::start() {
  const game_data* data = game_data::Instance();
  const int32_t level = data ? data->ist_clip_size : 1;
  // Runs before last_time_bullets is overwritten, so the comparison inside sees the value the
  // field held before start.
  set_bullet_active(level);
  last_time_bullets = level;
}

void clip_size_manager::set_bullet_active(int32_t numbers) {
  if (numbers < last_time_bullets) ui::set_shown(fired_bullet_anim, true);
  // A count of 0 hides every entry from 1 up, and a count past the end shows them all.
  for (size_t i = 1; i < bullets.size(); ++i)
    ui::set_shown(bullets[i], numbers >= static_cast<int32_t>(i));
}

CORVANE_REGISTER_COMPONENT(clip_size_manager);

}  // namespace corvane::game
