#pragma once
// The hold-to-fire button: every frame it is held it asks the player's fire input for a
// trigger pull; the gun's own fire interval turns that stream into shots. It sits beside the
// standard Button on the fire control's object, whose press it follows.
#include "engine/runtime/registry.h"

namespace corvane::game {

class FireInput;

class HoldToFireButton : public Component {
  CORVANE_COMPONENT_AS(HoldToFireButton, "continous_clicked")
 public:
  static void describe(ComponentDescriber<HoldToFireButton>& d);

  void on_press();

 protected:
  void start() override;
  void update() override;

 private:
  Ref<FireInput> fire_input_;
};

}  // namespace corvane::game
