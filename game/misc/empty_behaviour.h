#pragma once
// An empty component some scene objects carry.
#include "engine/runtime/registry.h"

namespace corvane::game {

class EmptyBehaviour : public Component {
  CORVANE_COMPONENT_AS(EmptyBehaviour, "NewBehaviourScript")
 public:
  static void describe(ComponentDescriber<EmptyBehaviour>&) {}
};

}  // namespace corvane::game
