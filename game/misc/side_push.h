#pragma once
// Pushes its physics body sideways from its first frame (force along the body's left axis;
// -7 pushes it right), then 2.5 + 1.5 s later makes it kinematic, which ends the push.
#include "engine/runtime/registry.h"

namespace corvane::game {

class SidePush : public Component {
  CORVANE_COMPONENT_AS(SidePush, "force_to_rigidbody")
 public:
  static void describe(ComponentDescriber<SidePush>& d);
  static constexpr float kStartForce = -7;
  static constexpr float kKinematicAfter = 2.5f;
  static constexpr float kKinematicWait = 1.5f;

  // Authored: content fields, in registration order.
  float force = 5;

  Routine make_kinematics();

 protected:
  void start() override;
  void update() override;

 private:
  void push();
};

}  // namespace corvane::game
