/*
 * Hands soldiers random firing places from one list, with a lock flag for each place. A soldier
 * asks with the index it holds and is answered through its set_next_firing_pos_for_firing; a
 * successful draw moves the lock from the old index to the new one.
 */
#include "game/enemies/dest_positions.h"

#include "engine/runtime/log.h"
#include "game/enemies/enemy_movement1.h"
#include "game/enemies/position_locks.h"

namespace corvane::game {

void dest_positions::describe(ComponentDescriber<dest_positions>& d) {
  d.field<&dest_positions::dest_pos>("dest_pos")
      .field<&dest_positions::counter_fired>("counter_fired");
}

void dest_positions::awake() {
  pos_free_lock_fired.assign(dest_pos.size(), false);
}

void dest_positions::get_random_position_for_firing(enemy_movement1& soldier, int32_t recieve) {
  if (pos_free_lock_fired.size() != dest_pos.size())
    pos_free_lock_fired.resize(dest_pos.size(), false);
  int i = position_locks::draw_free(pos_free_lock_fired);
  if (i < 0) {
    log("dest_positions: every firing position is taken");
    if (position_locks::valid(pos_free_lock_fired, recieve))
      soldier.set_next_firing_pos_for_firing(dest_pos[recieve], recieve);
    return;
  }
  counter_fired = i;
  // Released only after the draw, so a soldier cannot draw the place it already holds.
  position_locks::release(pos_free_lock_fired, recieve);
  position_locks::lock(pos_free_lock_fired, i);
  soldier.set_next_firing_pos_for_firing(dest_pos[i], i);
}

CORVANE_REGISTER_COMPONENT(dest_positions);

}  // namespace corvane::game
