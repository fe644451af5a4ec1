#pragma once
// The menu scene's controller: switches the panels (title, settings, missions, levels,
// weapons), creates the first-run keys, shows the coin balance, offers the menu's video rewards
// and reports each screen to the host.
#include <cstdint>

#include "engine/runtime/registry.h"
#include "game/core/game_state.h"
#include "game/services/host_screen.h"

namespace corvane {
class Text;
}

namespace corvane::game {

class MainMenu : public Component {
  CORVANE_COMPONENT_AS(MainMenu, "main_menu_1")
 public:
  static void describe(ComponentDescriber<MainMenu>& d);

  // Authored: content fields, in registration order.
  Ref<GameObject> main_menu_panel;
  Ref<GameObject> setting_menu_panel;
  Ref<GameObject> mission_selection_panel;
  Ref<GameObject> level_selection_panel;
  Ref<GameObject> weapon_selection;
  Ref<GameObject> store_panel;
  Ref<GameObject> store_panel_play;
  Ref<GameObject> adv_panel;
  Ref<GameObject> not_enough_coin_panel;
  Ref<GameObject> tutorials;
  Ref<Text> coin_text;
  Ref<GameObject> level_add;
  // The exit flow's rating prompt, shown by exit until the player has rated.
  Ref<GameObject> rate_us_panel;

  static constexpr int32_t kLevelsInMission = 10;
  static constexpr int32_t kCoinVideoReward = 500;
  static constexpr int32_t kAllLevels = kLevelCount;

  // The level a menu choice plays: level k (1..10) of mission m (from 0).
  static int32_t level_number(int32_t mission, int32_t level_in_mission) {
    return mission * kLevelsInMission + level_in_mission;
  }
  // The mission that holds a level.
  static int32_t mission_of(int32_t level) {
    return level > 0 ? (level - 1) / kLevelsInMission : 0;
  }

  // Buttons.
  void play_pressed();
  void settings_pressed();
  void back_of_settings_pressed();
  void mission_pressed(int32_t mission);
  void back_of_mission_pressed();
  void level_pressed(int32_t level_in_mission);
  void back_of_level_selection_pressed();
  void open_store_panel();
  void open_store_panel_play();
  void back_not_enough_coin();
  void exit();
  void rate_us_pressed();
  void more_games_pressed();
  void open_more_games1();
  void privacy_pressed();
  void add_coins();
  void unlock_all_levels();
  void share_game();
  void show_ads();
  void show_ads_dev();
  void show_coin();
  void fb();

  int32_t level_no() const { return level_no_; }
  // The screen code of the menu panel showing now (under the store, if it is open).
  HostScreen showing_screen() const;

 protected:
  void start() override;
  void update() override;

 private:
  void click();
  void tell_tutorial(Name message);
  void open_store(const Ref<GameObject>& store);
  void refresh_level_panel();

  int32_t level_no_ = 0;
  int32_t levels_unlocked_ = 1;
  int32_t coins_shown_ = -1;
  Ref<GameObject> ads_obj_;
};

}  // namespace corvane::game
