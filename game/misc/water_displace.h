#pragma once
// An empty component water surfaces carry.
#include "engine/runtime/registry.h"

namespace corvane::game {

class WaterDisplace : public Component {
  CORVANE_COMPONENT_AS(WaterDisplace, "GerstnerDisplace")
 public:
  static void describe(ComponentDescriber<WaterDisplace>&) {}
};

}  // namespace corvane::game
