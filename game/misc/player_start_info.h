#pragma once
// Where a level's player starts, as authored; nothing reads it.
#include <cstdint>

#include "engine/runtime/registry.h"
#include "engine/runtime/transform_ref.h"

namespace corvane::game {

class PlayerStartInfo : public Component {
  CORVANE_COMPONENT_AS(PlayerStartInfo, "player_start")
 public:
  static void describe(ComponentDescriber<PlayerStartInfo>& d);

  // Authored: content fields, in registration order.
  int32_t level_no = 0;
  Ref<Component> start_positions_script;
  TransformRef mission_start_transform;
};

}  // namespace corvane::game
