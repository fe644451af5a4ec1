#pragma once
// Before its first frame, takes its object out of its parent, keeping its place in the world.
#include "engine/runtime/registry.h"

namespace corvane::game {

class DetachFromParent : public Component {
  CORVANE_COMPONENT_AS(DetachFromParent, "disbale_parent")
 public:
  static void describe(ComponentDescriber<DetachFromParent>&) {}

 protected:
  void start() override;
};

}  // namespace corvane::game
