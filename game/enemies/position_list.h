#pragma once
// A named list of scene positions with no behaviour: spawn and destination points for vehicles.
#include <vector>

#include "engine/runtime/registry.h"
#include "engine/runtime/transform_ref.h"

namespace corvane::game {

class PositionList : public Component {
  CORVANE_COMPONENT_AS(PositionList, "class_of_trans")
 public:
  static void describe(ComponentDescriber<PositionList>& d);

  // Authored: content fields, in registration order.
  std::vector<TransformRef> positions;
};

}  // namespace corvane::game
