#pragma once
// Before its first frame, slows the named clip of its object's clip player to 0.3 speed.
#include <string>

#include "engine/runtime/registry.h"

namespace corvane::game {

class SlowAnimation : public Component {
  CORVANE_COMPONENT_AS(SlowAnimation, "animation_acc_time")
 public:
  static void describe(ComponentDescriber<SlowAnimation>& d);
  static constexpr float kSpeed = 0.3f;

  // Authored: content fields, in registration order.
  std::string animation_name;

 protected:
  void start() override;
};

}  // namespace corvane::game
