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

  // Authored: content fields, in registration order.
  // Index 0 is not a weapon.
  std::vector<Ref<GameObject>> guns;

  void back_pressed();

  // The weapon whose rows are on show.
  int32_t current_weapon() const { return current_weapon_; }

 protected:
  void on_enable() override;

 private:
  void hide_all();

  int32_t current_weapon_ = 1;
};

}  // namespace corvane::game
