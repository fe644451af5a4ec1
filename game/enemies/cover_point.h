#pragma once
// What kind of cover a firing position is: a low blocker, or a pillar with an exit point.
#include "engine/runtime/registry.h"

namespace corvane::game {

class CoverPoint : public Component {
  CORVANE_COMPONENT_AS(CoverPoint, "target_properties")
 public:
  static void describe(ComponentDescriber<CoverPoint>& d);

  // Authored: content fields, in registration order.
  TransformRef pillar_new_destination;
  bool is_pillar = false;
  bool is_blocker = false;

  TransformRef get_pillar_new_destination() const { return pillar_new_destination; }
};

}  // namespace corvane::game
