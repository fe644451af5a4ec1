#pragma once
// Hands out wandering places and attack places, one holder per place.
// Clients ask with the index they held before (or -1) and are called back with the new place:
// SoldierMovementA through set_next_firing_pos(place, index); the second soldier build and the
// attacker through next_pos_is(place, index), which the templates below call.
#include <cstdint>
#include <vector>

#include "engine/runtime/log.h"
#include "engine/runtime/random.h"
#include "engine/runtime/registry.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/transform_ref.h"
#include "game/enemies/position_locks.h"

namespace corvane::game {

class SoldierMovementA;

// False once a requester died, was switched off or handed over: its pending answer is dropped.
bool position_requester_can_take(const Component& requester);

class PositionDistributor : public Component {
  CORVANE_COMPONENT_AS(PositionDistributor, "position_distributor")
 public:
  static void describe(ComponentDescriber<PositionDistributor>& d);

  // Authored: content fields, in registration order.
  std::vector<TransformRef> wandering_pos;
  std::vector<TransformRef> attacking_positions;  // replaced by the firing positions at start

  // Locked draw of a wandering place; the old place is freed only once the new one is locked.
  void get_random_position(SoldierMovementA& soldier, int32_t held_index);
  // Blind draw; the soldier checks the lock itself and asks again with -1 when it is taken.
  template <class Soldier>
  void get_random_pos_2(Soldier& soldier, int32_t held_index);
  // Answered at once for the first few draws of a mission, later from a routine.
  template <class Soldier>
  void get_random_attacking_pos_2(Soldier& soldier, int32_t held_index);
  void release_wand_pos(int32_t no) { position_locks::release(wander_locks_, no); }
  void release_attacking_pos(int32_t no) { position_locks::release(attack_locks_, no); }
  // The blind draw's client locks the place it takes.
  bool wander_locked(int32_t no) const { return position_locks::is_locked(wander_locks_, no); }
  void lock_wand_pos(int32_t no) { position_locks::lock(wander_locks_, no); }

  // True while a soldier holds that place.
  const std::vector<bool>& wander_locks() const { return wander_locks_; }
  const std::vector<bool>& attack_locks() const { return attack_locks_; }
  int32_t counter() const { return counter_; }

 protected:
  void awake() override;
  void start() override;

 private:
  // Lock lists sized to their places, the attack list copied once; safe before start.
  void ensure_lists();
  int pick_wand_blind();
  template <class Soldier>
  static Routine give_position(Ref<PositionDistributor> self, Ref<Soldier> soldier,
                               int32_t held_index);

  std::vector<bool> wander_locks_;
  int32_t counter_wand_ = 0;
  std::vector<bool> attack_locks_;
  int32_t counter_attack_pos_ = 0;
  int32_t counter_ = 0;
  bool attack_list_copied_ = false;
  bool missing_dest_pos_logged_ = false;
  int wand_blind_misses_ = 0;
};

template <class Soldier>
void PositionDistributor::get_random_pos_2(Soldier& soldier, int32_t held_index) {
  ensure_lists();
  position_locks::release(wander_locks_, held_index);
  int i = pick_wand_blind();
  if (i < 0) return;
  counter_wand_ = i;
  soldier.next_pos_is(wandering_pos[i], i);
}

template <class Soldier>
void PositionDistributor::get_random_attacking_pos_2(Soldier& soldier, int32_t held_index) {
  ensure_lists();
  const int n = static_cast<int>(attacking_positions.size());
  if (n == 0) {
    log("position_distributor: there are no attack positions");
    return;
  }
  counter_attack_pos_ = Random::range(0, n);
  counter_ += 1;
  while (position_locks::is_locked(attack_locks_, counter_attack_pos_) && counter_ <= 4) {
    counter_ += 1;
    counter_attack_pos_ = Random::range(0, n);
  }
  if (counter_ >= 5) {
    start_routine(
        give_position<Soldier>(Ref<PositionDistributor>(this), Ref<Soldier>(&soldier), held_index),
        "give_position"_n);
    return;
  }
  position_locks::release(attack_locks_, held_index);
  position_locks::lock(attack_locks_, counter_attack_pos_);
  soldier.next_pos_is(attacking_positions[counter_attack_pos_], counter_attack_pos_);
}

template <class Soldier>
Routine PositionDistributor::give_position(Ref<PositionDistributor> self, Ref<Soldier> soldier,
                                           int32_t held_index) {
  co_await next_frame();
  if (!self) co_return;
  int n = static_cast<int>(self->attacking_positions.size());
  self->counter_attack_pos_ = Random::range(0, n);
  for (;;) {
    if (!self || !soldier || !position_requester_can_take(*soldier)) co_return;
    n = static_cast<int>(self->attacking_positions.size());
    const int candidate = self->counter_attack_pos_;
    if (position_locks::valid(self->attack_locks_, candidate) && !self->attack_locks_[candidate] &&
        candidate < n) {
      position_locks::release(self->attack_locks_, held_index);
      position_locks::lock(self->attack_locks_, candidate);
      soldier->next_pos_is(self->attacking_positions[candidate], candidate);
      co_return;
    }
    self->counter_attack_pos_ = Random::range(0, n);
    co_await next_frame();
  }
}

}  // namespace corvane::game
