#pragma once
// Removes its object `lifetime` whole seconds of game time after its first frame.
#include <cstdint>

#include "engine/runtime/registry.h"

namespace corvane::game {

class SelfDestroy : public Component {
  CORVANE_COMPONENT_AS(SelfDestroy, "Destroy")
 public:
  static void describe(ComponentDescriber<SelfDestroy>& d);

  // Authored: content fields, in registration order.
  int32_t lifetime = 2;

 protected:
  void update() override;

 private:
  // The removal is asked for once; asking again would not move it.
  bool requested_ = false;
};

}  // namespace corvane::game
