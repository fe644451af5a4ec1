#pragma once
// The upgrade panel: the three stat rows of the one weapon chosen on the weapon panel.
#include <cstdint>
#include <vector>

#include "engine/runtime/registry.h"

namespace corvane::game {

class WeaponUpgradePanel : public Component {
  CORVANE_COMPONENT_AS(WeaponUpgradePanel, "weapons_upgrade")
 public:
  static void describe(ComponentDescriber<WeaponUpgradePanel>& d);

  // Index 0 is not a weapon.
  std::vector<Ref<GameObject>> guns;
  int32_t current_weapon = 1;

  void back_pressed();

 protected:
  void on_enable() override;

 private:
  void hide_all();
};

}  // namespace corvane::game
