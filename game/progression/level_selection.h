#pragma once
// The level panel of the chosen mission: its ten levels open or locked, the level to play next
// animated.
#include <cstdint>
#include <vector>

#include "engine/runtime/registry.h"

namespace corvane::game {

class LevelSelection : public Component {
  CORVANE_COMPONENT_AS(LevelSelection, "level_selection_locking")
 public:
  static void describe(ComponentDescriber<LevelSelection>& d);

  // Authored: content fields, in registration order.
  // Displays at indices 1 to 10; index 0 is not used. Each open display carries an Animation.
  std::vector<Ref<GameObject>> unlocked_levels;
  std::vector<Ref<GameObject>> locked_levels;

  // How many of mission m's levels are open, with a = "levels_unlocked".
  static int32_t open_count(int32_t levels_unlocked, int32_t mission);

 protected:
  void on_enable() override;
};

}  // namespace corvane::game
