#pragma once
// One weapon's card on the weapon panels: its locked face (buy, unlock by video) or its
// unlocked face (equip, upgrade), by the stored "weapons_unlocked_" + n.
#include <cstdint>

#include "engine/runtime/registry.h"

namespace corvane::game {

class WeaponDisplay : public Component {
  CORVANE_COMPONENT_AS(WeaponDisplay, "guns")
 public:
  static void describe(ComponentDescriber<WeaponDisplay>& d);

  // Authored: content fields, in registration order.
  int32_t this_weapon_no = 1;
  Ref<GameObject> locked_obj;
  Ref<GameObject> unlocked_obj;
  // Authored but not used by the game.
  int32_t max_upgrade_limit = 5;

  bool unlocked() const;
  void refresh();

 protected:
  void awake() override;
  void on_enable() override;
};

}  // namespace corvane::game
