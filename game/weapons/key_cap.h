#pragma once
// A HUD button's key cap: the small label of the desktop key that does what the button does. It
// shows on a desktop only; a touch screen has no keys to name.
#include "engine/runtime/registry.h"

namespace corvane::game {

class KeyCap : public Component {
  CORVANE_COMPONENT_AS(KeyCap, "key_cap")
 public:
  static void describe(ComponentDescriber<KeyCap>& d);

 protected:
  void awake() override;
};

}  // namespace corvane::game
