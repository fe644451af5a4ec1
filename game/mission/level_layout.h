#pragma once
// One level layout, on the root of each environment template: enemy start positions, the
// opening enemies, the player's standing point, look limits and bird speeds.
#include <cstdint>
#include <vector>

#include "engine/runtime/registry.h"

namespace corvane::game {

class LevelLayout : public Component {
  CORVANE_COMPONENT_AS(LevelLayout, "array_start_pos")
 public:
  static void describe(ComponentDescriber<LevelLayout>& d);

  // Authored: content fields, in registration order.
  std::vector<TransformRef> array_enemy_pos;
  std::vector<int32_t> level_elements;
  TransformRef player_start_pos;
  // x = highest yaw, y = lowest yaw, z = starting yaw, degrees.
  Vec3 rot_x_limits{-360, 360, 0};
  Vec2 speed_of_bird{3.5f, 5};
  float speed_of_chasing = 4;

 protected:
  void awake() override;
  void start() override;

 private:
  bool place_player(bool last_try);
  bool player_placed_ = false;
};

}  // namespace corvane::game
