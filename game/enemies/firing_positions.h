#pragma once
// Firing positions of a level layout, locked one holder at a time.
#include <cstdint>
#include <vector>

#include "engine/runtime/registry.h"

namespace corvane::game {

class SoldierMovementA;

class FiringPositions : public Component {
  CORVANE_COMPONENT_AS(FiringPositions, "dest_positions")
 public:
  static void describe(ComponentDescriber<FiringPositions>& d);

  // Authored: content fields, in registration order.
  std::vector<TransformRef> dest_pos;

  // Answers through soldier.set_next_firing_pos_for_firing(place, index).
  void get_random_position_for_firing(SoldierMovementA& soldier, int32_t held_index);

  const std::vector<bool>& locks() const { return locks_; }

 protected:
  void awake() override;

 private:
  std::vector<bool> locks_;
  int32_t counter_fired_ = 0;
};

}  // namespace corvane::game
