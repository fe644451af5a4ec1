#pragma once
// The reflex-sight overlay: hidden when it starts; the weapon animation controller shows it
// while aiming.
#include "engine/runtime/registry.h"

namespace corvane::game {

class ReflexSight : public Component {
  CORVANE_COMPONENT_AS(ReflexSight, "Collimator")
 public:
  static void describe(ComponentDescriber<ReflexSight>&) {}

 protected:
  void start() override;
};

}  // namespace corvane::game
