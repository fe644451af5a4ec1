#pragma once
// On a weapon's card: EQUIP for a weapon that is not the saved one, EQUIPPED and the way on to
// the mission for the saved one.
#include <cstdint>

#include "engine/runtime/registry.h"

namespace corvane::game {

class EquipButtons : public Component {
  CORVANE_COMPONENT_AS(EquipButtons, "equip_weapon_buttons")
 public:
  static void describe(ComponentDescriber<EquipButtons>& d);

  // Authored: content fields, in registration order.
  Ref<GameObject> equip_btn_obj;
  Ref<GameObject> equiped_btn_obj;
  Ref<GameObject> play_button;
  int32_t my_weapon_no = -1;

  void btn_equip();
  void refresh();

 protected:
  void start() override;
  void on_enable() override;

 private:
  bool started_ = false;
  int32_t weapon_no_ = 0;  // the saved weapon, as last read
};

}  // namespace corvane::game
