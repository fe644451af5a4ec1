#pragma once
// A debug overlay for the weapon menu, drawn while weapon selection is not open: a button that
// shows weapon_sel_menu and two that would load test scenes this game does not ship (they log).
#include "engine/runtime/registry.h"

namespace corvane::game {

class WeaponSelectionDebug : public Component {
  CORVANE_COMPONENT_AS(WeaponSelectionDebug, "test_weapon_selection")
 public:
  static void describe(ComponentDescriber<WeaponSelectionDebug>& d);

  // Authored: content fields, in registration order.
  Ref<GameObject> weapon_sel_menu;

 protected:
  void on_gui() override;

 private:
  // Meant to be up while the weapon-selection panel is open; no panel raises it yet.
  static inline bool weapon_selection_open_ = false;
};

}  // namespace corvane::game
