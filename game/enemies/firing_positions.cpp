/*
 * Hands out firing places at random and keeps one lock per place, so a soldier moving on frees its
 * old place.
 */
#include "game/enemies/firing_positions.h"

#include "engine/runtime/log.h"
#include "game/enemies/position_locks.h"
#include "game/enemies/soldier_movement_a.h"

namespace corvane::game {

void FiringPositions::describe(ComponentDescriber<FiringPositions>& d) {
  d.field<&FiringPositions::dest_pos>("dest_pos");
}

void FiringPositions::awake() {
  locks_.assign(dest_pos.size(), false);
}

void FiringPositions::get_random_position_for_firing(SoldierMovementA& soldier,
                                                     int32_t held_index) {
  // dest_pos may have changed size since awake; added places start free.
  if (locks_.size() != dest_pos.size()) locks_.resize(dest_pos.size(), false);
  int i = position_locks::draw_free(locks_);
  if (i < 0) {
    log("dest_positions: every firing position is taken");
    if (position_locks::valid(locks_, held_index))
      soldier.set_next_firing_pos_for_firing(dest_pos[held_index], held_index);
    return;
  }
  counter_fired_ = i;
  // Released only after the draw, so a soldier's locked place cannot be drawn for it again.
  position_locks::release(locks_, held_index);
  position_locks::lock(locks_, i);
  soldier.set_next_firing_pos_for_firing(dest_pos[i], i);
}

CORVANE_REGISTER_COMPONENT(FiringPositions);

}  // namespace corvane::game
