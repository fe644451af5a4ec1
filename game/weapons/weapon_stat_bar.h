#pragma once
// A weapon stat bar on the weapon screens: shows the stored level and copies it into the shared
// weapon data.
#include <cstdint>
#include <string>

#include "engine/runtime/registry.h"

namespace corvane {
class Image;
}

namespace corvane::game {

class WeaponStatBar : public Component {
  CORVANE_COMPONENT_AS(WeaponStatBar, "bar_fill")
 public:
  static void describe(ComponentDescriber<WeaponStatBar>& d);

  // Authored: content fields, in registration order.
  // "damage", "clipsize" or "stability".
  std::string inventory_name;
  int32_t weapon_number = 1;
  int32_t initial_value = 1;
  int32_t final_value = 3;
  Ref<Image> bar_image;
  std::string weapon_name;

  void set_player_prefs();
  void fill_bar();

 protected:
  void awake() override;
  void on_enable() override;
};

}  // namespace corvane::game
