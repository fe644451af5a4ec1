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

  std::vector<TransformRef> dest_pos;
  // Run-time locks (not content).
  std::vector<bool> locks;
  int32_t counter_fired = 0;

  // Answers through soldier.set_next_firing_pos_for_firing(place, index).
  void get_random_position_for_firing(SoldierMovementA& soldier, int32_t held_index);

 protected:
  void awake() override;
};

}  // namespace corvane::game
