#pragma once
// Removes its object destroy_time seconds of game time after its first frame.
#include "engine/runtime/registry.h"

namespace corvane::game {

class DestroyAfter : public Component {
  CORVANE_COMPONENT_AS(DestroyAfter, "destroy_after")
 public:
  static void describe(ComponentDescriber<DestroyAfter>& d);

  // Authored: content fields, in registration order.
  float destroy_time = 0.3f;

 protected:
  void start() override;
};

}  // namespace corvane::game
