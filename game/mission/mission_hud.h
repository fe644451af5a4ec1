#pragma once
// The mission's screen controller: play, pause and result panels, the screen mode other
// components consult every frame, the coins earned at the end and the level unlock.
#include <cstdint>
#include <string_view>

#include "engine/runtime/registry.h"
#include "game/core/video_reward.h"
#include "game/mission/hud_mode.h"

namespace corvane {
class Text;
class Image;
}  // namespace corvane

namespace corvane::game {

class MissionHud : public Component, public VideoReward {
  CORVANE_COMPONENT_AS(MissionHud, "InGameGUI")
 public:
  static void describe(ComponentDescriber<MissionHud>& d);

  Ref<Image> health_img;
  Ref<Image> blue_health;
  bool is_game_ended = false;
  bool game_status = false;
  int32_t soldier_killed = 0;
  int32_t infantry_units_killed = 0;
  int32_t heli_destroyed = 0;
  int32_t total_coins = 0;
  int32_t player_health = 100;
  int32_t level_no = 0;
  int32_t total_air_strikes = 0;
  int32_t total_shields = 0;
  int32_t total_medic_packs = 0;
  // The consumables controller, reached by its operations.
  Ref<Component> store_controller;
  int32_t shield_value = 0;
  int32_t last_saved_missile_count = 0;
  Ref<GameObject> ads_obj;
  Ref<Text> killed_count;
  Ref<GameObject> adv_obj;
  Ref<GameObject> rocket_launcher_obj;
  int32_t total_level_rockets = 0;
  HudMode mode = HudMode::Playing;
  int32_t rocket_remaining = 0;
  bool should_show_crosshair = false;
  bool red_cross_hair = false;
  bool can_fire = false;
  Ref<GameObject> loading_obj;
  Ref<GameObject> store_panel;
  Ref<GameObject> ingame_panel;
  Ref<GameObject> pause_panel;
  Ref<GameObject> level_success_panel;
  Ref<GameObject> level_fail_panel;
  Ref<GameObject> scratch_panel;
  Ref<GameObject> not_enough_coin_panel;
  Ref<Text> air_strike_count;
  Ref<Text> med_kit_count;
  Ref<Text> enemies_killed_count;
  Ref<Text> game_end_total_coins;
  Ref<Text> game_end_enemies_killed_count;
  Ref<Text> game_end_headshots_count;
  Ref<GameObject> doubled_panel;
  Ref<Text> double_coins_text;
  Ref<Text> level_failed_total_coins;
  Ref<Text> level_failed_enemies_killed_count;
  Ref<Text> level_failed_headshots_count;
  Ref<Text> reward_coin_text;

  // Called by other subsystems.
  Routine permit_to_fire();
  // The same wait, run on another component (the starter runs it on itself).
  static Routine permit_to_fire_for(Ref<MissionHud> gui);
  void update_soldier_killed();
  void set_items_gui_values(int32_t air_strike_value, int32_t medic_pack_value,
                            int32_t shield_count_value);
  void reward_video_add_coins() override;

  // Messages.
  void health_changes(int32_t d);
  void game_is_ended(bool status);
  void refresh_values();
  void start_play();
  void make_game_end_mode();
  void check_video_available();

  // Buttons.
  void paused_btn_pressed();
  void resume_pressed();
  void restart_btn_pressed();
  void home_btn_pressed();
  void next_button_pressed();
  void reward_restart();
  void double_coins();
  void rate_us_pressed();
  void buy_button_pressed();
  void air_strike_pressed();
  void med_kit_pressed();
  void back_not_enough_coin();
  void close_doubled_panel();
  void share_game_simple();
  void exit();
  void fb();
  void check_for_rockets();

  void show_ads();
  void calculate_scores();

  // 10 × (k × soldiers + helicopters) + 5 × humvees.
  static int32_t coins_for(int32_t k, int32_t soldiers, int32_t helis, int32_t humvees);

 protected:
  void awake() override;
  void start() override;

 private:
  void open_store_from_play();
  void leave_mission();
};

}  // namespace corvane::game
