#pragma once
// Stands in for the weapon selection and upgrade panel until it is built: it shows the level's
// way into the mission and carries the saved weapon, with its stored upgrade levels, into the
// shared weapon data. The real panel replaces this component and keeps its two operations.
#include "engine/runtime/registry.h"

namespace corvane::game {

class WeaponPanelPlaceholder : public Component {
  CORVANE_COMPONENT_AS(WeaponPanelPlaceholder, "weapon_panel_placeholder")
 public:
  static void describe(ComponentDescriber<WeaponPanelPlaceholder>& d);

  Ref<GameObject> loading_panel;
  Ref<GameObject> level_sel_panel;

  // The saved weapon and its three upgrade levels into the weapon loadout; a stat never stored
  // reads as its first level, 1.
  static void carry_saved_weapon();

  // Into the mission, through the loading screen.
  void next_pressed();
  void back_pressed();
};

}  // namespace corvane::game
