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

  // Authored: content fields, in registration order.
  float max_speed = 4;

  // The character controller's velocity, or zero without one.
  Vec3 velocity() const;

  void set_boost(float mult) { boost_ = mult; }
  // The boost eases back toward 1 over the frame.
  void ease_boost(float dt) { boost_ += (1 - boost_) * dt; }
  void set_move_direction(const Vec3& direction) { input_move_direction_ = direction; }
  void set_jump(bool jump) { input_jump_ = jump; }

 protected:
  void update() override;

 private:
  float boost_ = 1;
  Vec3 input_move_direction_{};
  bool input_jump_ = false;
};

}  // namespace corvane::game
