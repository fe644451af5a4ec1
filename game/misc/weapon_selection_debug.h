#pragma once
// A debug overlay for the weapon menu, drawn while weapon selection is not open: a button that
// shows weapon_sel_menu and two that would load test scenes this game does not ship (they log).
#include "engine/runtime/registry.h"

namespace corvane::game {

class WeaponSelectionDebug : public Component {
  CORVANE_COMPONENT_AS(WeaponSelectionDebug, "test_weapon_selection")
 public:
  static void describe(ComponentDescriber<WeaponSelectionDebug>& d);

  // Seam for the weapon-selection panel: it sets this while it is open.
  static inline bool weapon_selection_open = false;

  Ref<GameObject> weapon_sel_menu;

 protected:
  void on_gui() override;
};

}  // namespace corvane::game
