#pragma once
// Data only, no behaviour: content must load it like any other component.
#include "engine/runtime/registry.h"

namespace corvane::testing {

class TestMarker : public Component {
  CORVANE_COMPONENT(TestMarker)
 public:
  static void describe(ComponentDescriber<TestMarker>& d) { d.field<&TestMarker::id>("id"); }
  int32_t id = 0;
};

}  // namespace corvane::testing
