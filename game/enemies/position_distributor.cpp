/*
 * Keeps each place list and its lock list the same length, so one index serves both, and draws the
 * wandering places. ensure_lists() runs in start() and again before each draw, so a request that
 * comes early still finds them ready. get_random_position() locks what it hands out, while
 * pick_wand_blind() leaves that to the client.
 */
#include "game/enemies/position_distributor.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"
#include "game/enemies/firing_positions.h"
#include "game/enemies/soldier_health.h"
#include "game/enemies/soldier_movement_a.h"

namespace corvane::game {

// A requester without SoldierHealth passes, and give_position() asks this again after each frame
// it waits.
bool position_requester_can_take(const Component& requester) {
  if (requester.destroyed() || !requester.is_active_and_enabled()) return false;
  const auto* damage = requester.game_object().get_component<SoldierHealth>();
  return !(damage && damage->is_dead());
}

void PositionDistributor::describe(ComponentDescriber<PositionDistributor>& d) {
  d.field<&PositionDistributor::wandering_pos>("wandering_pos")
      .field<&PositionDistributor::attacking_positions>("attacking_positions");
  d.op<&PositionDistributor::release_wand_pos>("release_wand_pos")
      .op<&PositionDistributor::release_attacking_pos>("release_attacking_pos");
}

void PositionDistributor::awake() {
  wander_locks_.assign(wandering_pos.size(), false);
}

void PositionDistributor::start() {
  ensure_lists();
}

void PositionDistributor::ensure_lists() {
  if (wander_locks_.size() != wandering_pos.size())
    wander_locks_.resize(wandering_pos.size(), false);
  // Copied once, since a second copy would clear the locks of places already held. Until a holder
  // is found each call tries again, though the log gets one line.
  if (!attack_list_copied_) {
    GameObject* holder = world().find_with_tag("dest_pos"_n);
    auto* source = holder ? holder->get_component<FiringPositions>() : nullptr;
    if (source) {
      attacking_positions = source->dest_pos;
      attack_locks_.assign(attacking_positions.size(), false);
      attack_list_copied_ = true;
    } else if (!missing_dest_pos_logged_) {
      missing_dest_pos_logged_ = true;
      log("position_distributor: no dest_positions on an object tagged dest_pos");
    }
  }
  if (attack_locks_.size() != attacking_positions.size())
    attack_locks_.resize(attacking_positions.size(), false);
}

void PositionDistributor::get_random_position(SoldierMovementA& soldier, int32_t held_index) {
  ensure_lists();
  // Drawn while held_index is still locked, so the soldier cannot be given its old place back:
  // holding 2 with 0 and 4 free, it gets 0 or 4.
  int i = position_locks::draw_free(wander_locks_);
  if (i < 0) {
    log("position_distributor: every wandering position is taken");
    // Keep the soldier where it is rather than leave it without a place.
    if (position_locks::valid(wander_locks_, held_index))
      soldier.set_next_firing_pos(wandering_pos[held_index], held_index);
    return;
  }
  counter_wand_ = i;
  position_locks::release(wander_locks_, held_index);
  position_locks::lock(wander_locks_, i);
  soldier.set_next_firing_pos(wandering_pos[i], i);
}

int PositionDistributor::pick_wand_blind() {
  const int n = static_cast<int>(wandering_pos.size());
  if (!position_locks::any_free(wander_locks_)) {
    log("position_distributor: every wandering position is taken");
    return -1;
  }
  // The client retries on a taken place; after a run of misses, hand it a free one.
  int i = wand_blind_misses_ >= position_locks::kMaxDraws ? position_locks::draw_free(wander_locks_)
                                                          : Random::range(0, n);
  // The run of misses is shared by the clients of this distributor. A free pick sets it back to 0,
  // and a place from draw_free() does so too.
  wand_blind_misses_ = wander_locks_[i] ? wand_blind_misses_ + 1 : 0;
  return i;
}

CORVANE_REGISTER_COMPONENT(PositionDistributor);

}  // namespace corvane::game
