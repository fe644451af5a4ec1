/*
 * Registers a data-only component and describes its authored fields: a level number, a component
 * reference and a transform reference.
 */
#include "game/misc/player_start_info.h"

namespace corvane::game {

void PlayerStartInfo::describe(ComponentDescriber<PlayerStartInfo>& d) {
  d.field<&PlayerStartInfo::level_no>("level_no")
      .field<&PlayerStartInfo::start_positions_script>("start_positions_script")
      .field<&PlayerStartInfo::mission_start_transform>("mission_start_transform");
}
CORVANE_REGISTER_COMPONENT(PlayerStartInfo);

}  // namespace corvane::game
