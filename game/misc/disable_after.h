#pragma once
// Deactivates its object `disable_after` seconds of game time after each activation. Every
// activation asks once, and every request fires, so an early re-activation is cut short by the
// earlier request. The HUD's headshot blip uses it.
#include "engine/runtime/registry.h"

namespace corvane::game {

class DisableAfter : public Component {
  CORVANE_COMPONENT_AS(DisableAfter, "diable_after")
 public:
  static void describe(ComponentDescriber<DisableAfter>& d);

  // Authored: content fields, in registration order.
  float disable_after = 1.5f;

  void hide_now();

 protected:
  void on_enable() override;
};

}  // namespace corvane::game
