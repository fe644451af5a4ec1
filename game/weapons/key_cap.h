#pragma once
// A HUD button's key cap: the small label of the desktop key that does what the button does,
// read from the player's bindings, so a rebound key shows at once. It shows on a desktop while
// the player uses the mouse, keys or a controller, and hides after a touch of the screen (and
// always on a touch device): a touch player has no keys to name.
#include <string>
#include <string_view>

#include "engine/runtime/registry.h"
#include "game/core/control_bindings.h"

namespace corvane::game {

// What a cap prints for a control: short ("Esc", "LMB", "+").
std::string key_cap_text(DesktopControl control);

class KeyCap : public Component {
  CORVANE_COMPONENT_AS(KeyCap, "key_cap")
 public:
  static void describe(ComponentDescriber<KeyCap>& d);

  // Authored: the action whose key this names (an action_name, such as "reload"); the cap's
  // Text is on its child "label".
  std::string action;

  bool shown() const { return shown_; }

 protected:
  void awake() override;
  void update() override;

 private:
  bool shown_ = true;
  std::optional<Action> action_;
  std::optional<DesktopControl> labelled_;  // what the label says now
  float authored_width_ = -1;
};

}  // namespace corvane::game
