#pragma once
// A target for trying weapons on: logs each hit.
#include <cstdint>

#include "engine/runtime/registry.h"

namespace corvane::game {

class DummyTarget : public Component {
  CORVANE_COMPONENT_AS(DummyTarget, "test_enemy_script")
 public:
  static void describe(ComponentDescriber<DummyTarget>& d);

  void damage(int32_t amount);
};

}  // namespace corvane::game
