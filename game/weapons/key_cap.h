#pragma once
// A HUD button's key cap: the small label of the desktop key that does what the button does. It
// shows on a desktop while the player uses the mouse, keys or a controller, and hides after a
// touch of the screen (and always on a touch device): a touch player has no keys to name.
#include "engine/runtime/registry.h"

namespace corvane::game {

class KeyCap : public Component {
  CORVANE_COMPONENT_AS(KeyCap, "key_cap")
 public:
  static void describe(ComponentDescriber<KeyCap>& d);

  bool shown() const { return shown_; }

 protected:
  void awake() override;
  void update() override;

 private:
  bool shown_ = true;
};

}  // namespace corvane::game
