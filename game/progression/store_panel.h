#pragma once
// The consumables store: med kit and air strike packs for coins, in the menu and in a mission
// (where it freezes play while open).
#include <cstdint>
#include <vector>

#include "engine/runtime/registry.h"

namespace corvane::game {

class StorePanel : public Component {
  CORVANE_COMPONENT_AS(StorePanel, "store_selection")
 public:
  static void describe(ComponentDescriber<StorePanel>& d);

  // Authored: content fields, in registration order.
  std::vector<Ref<GameObject>> tab_buttons;
  std::vector<Ref<GameObject>> tab_pages;
  int32_t panel_to_activate = 1;
  Ref<GameObject> nec_panel;
  // Overlays (the in-mission tutorial) hidden while the store is open, shown again after.
  std::vector<Ref<GameObject>> hide_while_open;
  Ref<GameObject> panels;
  Ref<GameObject> level_selection_panel;
  Ref<GameObject> loading_panel;

  static inline Ref<StorePanel> instance;

  // The offer is the clicked button's purchase_meta; without an argument, the control pressed.
  void buy_med_kit(Ref<GameObject> obj_clicked);
  void buy_air_strike(Ref<GameObject> obj_clicked);
  // What the offer buttons call: a click binding carries no object, so the pressed control is
  // the offer.
  void buy_med_kit_pressed() { buy_med_kit({}); }
  void buy_air_strike_pressed() { buy_air_strike({}); }
  void button_item_clicked(int32_t no);
  void open_nec_panel();
  void back_pressed();
  void set_prev_panel(Ref<GameObject> obj);
  void prev_panel_rec(Ref<GameObject> obj);
  void get_count_of_items();
  void set_player_prefs() {}

  // Opened in a mission (a player is about): the mission stands still while the store shows.
  bool is_game_play() const { return is_game_play_; }

 protected:
  void on_enable() override;
  void start() override;
  void on_disable() override;

 private:
  enum class Item { MedKit, AirStrike };
  void buy(Item item, Ref<GameObject> obj_clicked);
  void show_tab(int32_t no);
  void click();
  void cover_overlays();
  void uncover_overlays();

  bool is_game_play_ = false;
  int32_t total_coins_ = 0;
  int32_t total_med_kits_ = 0;
  int32_t total_air_strikes_ = 0;
  Ref<GameObject> prev_panel_;
  Ref<GameObject> prev_panel_for_header_;
  bool started_ = false;
  std::vector<Ref<GameObject>> covered_;
};

}  // namespace corvane::game
