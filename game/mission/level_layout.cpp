#include "game/mission/level_layout.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/transform.h"
#include "engine/runtime/world.h"
#include "game/core/names.h"

namespace corvane::game {

void LevelLayout::describe(ComponentDescriber<LevelLayout>& d) {
  d.field<&LevelLayout::array_enemy_pos>("array_enemy_pos")
      .field<&LevelLayout::level_elements>("level_elements")
      .field<&LevelLayout::player_start_pos>("player_start_pos")
      .field<&LevelLayout::rot_x_limits>("rot_x_limits")
      .field<&LevelLayout::speed_of_bird>("speed_of_bird")
      .field<&LevelLayout::speed_of_chasing>("speed_of_chasing");
}

// The player stands at the layout's point as soon as the layout exists; its facing is kept.
void LevelLayout::awake() {
  player_placed_ = place_player(false);
}

// A layout made while the scene is still being built (the starter comes first in the file) can
// not see the player yet; it places it before the first frame instead.
void LevelLayout::start() {
  if (!player_placed_) player_placed_ = place_player(true);
}

bool LevelLayout::place_player(bool last_try) {
  GameObject* player = world().find_with_tag(tags::Player);
  if (!player) {
    if (last_try) log("array_start_pos: no object tagged Player to place");
    return false;
  }
  Transform* spot = player_start_pos.get();
  if (!spot) {
    log("array_start_pos: player_start_pos is not set");
    return true;
  }
  player->transform().set_position(spot->position());
  return true;
}

CORVANE_REGISTER_COMPONENT(LevelLayout);

}  // namespace corvane::game
