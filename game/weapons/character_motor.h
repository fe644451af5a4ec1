#pragma once
// The player's character body as the look and weapon feel read it: the velocity of the
// character controller on its object, a boost factor, and move and jump input. The player
// stands at a firing point, so nothing drives the input in play; the body still reports its
// velocity for the camera and weapon bob.
#include "engine/runtime/registry.h"

namespace corvane::game {

class CharacterMotor : public Component {
  CORVANE_COMPONENT(CharacterMotor)
 public:
  static void describe(ComponentDescriber<CharacterMotor>& d);

  float max_speed = 4;
  float boost = 1;
  Vec3 input_move_direction{};
  bool input_jump = false;

  // The character controller's velocity, or zero without one.
  Vec3 velocity() const;

 protected:
  void update() override;
};

}  // namespace corvane::game
