/*
 * Writes the loadout's zoom level into a label once, at start, and sends two button operations to
 * links kept in the process state.
 */
#include "game/misc/zoom_level_label.h"

#include <string>

#include "game/core/app_services.h"
#include "game/core/game_state.h"
#include "game/core/ui_helpers.h"
#include "game/progression/weapon_loadout.h"

namespace corvane::game {

void ZoomLevelLabel::describe(ComponentDescriber<ZoomLevelLabel>& d) {
  d.field<&ZoomLevelLabel::zoom_level_text>("zoom_level_text");
  d.op<&ZoomLevelLabel::open_more_games>("onlick_more_games")
      .op<&ZoomLevelLabel::open_more_games_second>("open_more_games1");
}
CORVANE_REGISTER_COMPONENT(ZoomLevelLabel);

void ZoomLevelLabel::start() {
  const WeaponLoadout* data = WeaponLoadout::instance();
  // With no loadout the level counts as 1 and the label reads "10X"; a level of 2 reads "20X".
  const int32_t zoom = data ? data->zoom_level() : 1;
  ui::set_text(zoom_level_text, std::to_string(zoom * 10) + "X");
}

void ZoomLevelLabel::open_more_games() {
  AppServices::open_url(process_state().links.more_games);
}

void ZoomLevelLabel::open_more_games_second() {
  AppServices::open_url(process_state().links.more_games_alt);
}

}  // namespace corvane::game
