#pragma once
// A fireball drawn with primitives: the object swells from its authored scale to `grow_to`
// times it while its parts fade out, and is removed after `duration` seconds of game time.
#include <vector>

#include "engine/runtime/registry.h"

namespace corvane {
class PrimitiveRenderer;
}

namespace corvane::game {

class BlastEffect : public Component {
  CORVANE_COMPONENT_AS(BlastEffect, "blast_effect")
 public:
  static void describe(ComponentDescriber<BlastEffect>& d);

  // Authored: content fields, in registration order.
  float duration = 1.2f;
  float grow_to = 3;

 protected:
  void awake() override;
  void update() override;

 private:
  std::vector<Ref<PrimitiveRenderer>> parts_;
  Vec3 start_scale_{1, 1, 1};
  float age_ = 0;
};

}  // namespace corvane::game
