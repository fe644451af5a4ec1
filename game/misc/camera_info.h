#pragma once
// A marker some camera objects carry; no settings, no behaviour.
#include "engine/runtime/registry.h"

namespace corvane::game {

class CameraInfo : public Component {
  CORVANE_COMPONENT_AS(CameraInfo, "CameraInfo")
 public:
  static void describe(ComponentDescriber<CameraInfo>&) {}
};

}  // namespace corvane::game
