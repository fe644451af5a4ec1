#pragma once
// The weapon-selection panel: one weapon on show at a time, bought with coins or unlocked by a
// video, and carried into the mission by "next".
#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/registry.h"

namespace corvane::game {

class WeaponSelection : public Component {
  CORVANE_COMPONENT_AS(WeaponSelection, "weapon_selection")
 public:
  static void describe(ComponentDescriber<WeaponSelection>& d);

  // Authored: content fields, in registration order.
  // Index 0 is not a weapon.
  std::vector<Ref<GameObject>> guns;
  Ref<GameObject> loading_panel;
  Ref<GameObject> not_enough_coinobj;
  Ref<GameObject> level_sel_panel;
  Ref<GameObject> store_panel;
  Ref<GameObject> weapon_upgrade_panel;

  static inline Ref<WeaponSelection> instance;

  void next_weapon_btn_click(int32_t no);
  // The price is the whole number written in coins_req (the buy button's label).
  void buy_weapon(const std::string& coins_req);
  void free_buy_weapon();
  void set_game_data_values();
  void next_pressed();
  void back_pressed();
  void upgrade_weapon(int32_t weapon_num);
  void open_store();
  void rate_us_pressed();
  void show_total_coins();
  void activate_weapon();
  void disable_all();
  void select2() {}

  int32_t last_weapon() const;
  // The weapon on show.
  int32_t current_weapon() const { return current_weapon_; }

 protected:
  void start() override;
  void on_enable() override;

 private:
  static void unlock(int32_t weapon);
  void tutorial(Name message);
  void click();

  int32_t total_weapons_ = 4;
  int32_t current_weapon_ = 1;
};

}  // namespace corvane::game
