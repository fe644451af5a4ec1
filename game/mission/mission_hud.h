#pragma once
// The mission's screen controller: play, pause and result panels, the screen mode other
// components consult every frame, the coins earned at the end and the level unlock.
#include <cstdint>
#include <string_view>

#include "engine/runtime/registry.h"
#include "game/core/video_reward.h"
#include "game/mission/hud_mode.h"

namespace corvane {
// Declared by name because this header mentions them only inside Ref.
class Text;
class Image;
}  // namespace corvane

namespace corvane::game {

class MissionHud : public Component, public VideoReward {
  CORVANE_COMPONENT_AS(MissionHud, "InGameGUI")
 public:
  static void describe(ComponentDescriber<MissionHud>& d);

  // Authored: content fields, in registration order.
  Ref<Image> health_img;
  Ref<Image> blue_health;
  Ref<Text> killed_count;
  Ref<GameObject> adv_obj;
  Ref<GameObject> rocket_launcher_obj;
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
  Ref<GameObject> campaign_complete_panel;

  // Called by other subsystems.
  Routine permit_to_fire();
  // The same wait, run on another component (the starter runs it on itself).
  static Routine permit_to_fire_for(Ref<MissionHud> gui);
  void update_soldier_killed();
  void set_items_gui_values(int32_t air_strike_value, int32_t med_kit_value,
                            int32_t shield_count_value);
  void reward_video_add_coins() override;
  // The start panel is up (time frozen) / play has begun.
  void show_start_panel();
  void begin_play();
  // The spawner's rocket allowance for the level; the launcher's count, the crosshair's slot
  // and whether the aim is on an enemy.
  void set_level_rocket_allowance(int32_t rockets);
  void show_rockets_remaining(int32_t rockets);
  void show_crosshair(bool shown);
  void mark_enemy_in_sight(bool on_enemy);

  // Messages.
  void health_changes(int32_t d);
  // MissionManager sends this 0.4 s after its end sequence begins, with true for a win.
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

  // The mission's state, as the HUD keeps it.
  HudMode mode() const { return mode_; }
  bool is_game_ended() const { return is_game_ended_; }
  bool game_status() const { return game_status_; }
  int32_t total_coins() const { return total_coins_; }
  int32_t player_health() const { return player_health_; }
  int32_t shield_value() const { return shield_value_; }
  int32_t level_no() const { return level_no_; }
  int32_t last_saved_missile_count() const { return last_saved_missile_count_; }
  int32_t total_level_rockets() const { return total_level_rockets_; }
  int32_t rocket_remaining() const { return rocket_remaining_; }
  bool should_show_crosshair() const { return should_show_crosshair_; }
  bool red_cross_hair() const { return red_cross_hair_; }
  bool can_fire() const { return can_fire_; }
  // Play's HUD pieces are on screen: not under a panel, the kill-cam or the loading screen.
  bool play_hud_shown() const;
  // The HUD canvas's scale, for the pieces drawn in screen pixels; 1 without a canvas.
  float ui_scale() const;
  const Ref<Component>& store_controller() const { return store_controller_; }

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void on_disable() override;

 private:
  void open_store_from_play();
  void paint_play_panel();
  void leave_mission();

  HudMode mode_ = HudMode::Playing;
  bool is_game_ended_ = false;
  bool game_status_ = false;
  int32_t soldier_killed_ = 0;
  int32_t infantry_units_killed_ = 0;
  int32_t heli_destroyed_ = 0;
  int32_t total_coins_ = 0;
  int32_t player_health_ = 100;
  int32_t shield_value_ = 0;
  int32_t level_no_ = 0;
  int32_t total_air_strikes_ = 0;
  int32_t total_shields_ = 0;
  int32_t total_med_kits_ = 0;
  int32_t last_saved_missile_count_ = 0;
  int32_t total_level_rockets_ = 0;
  int32_t rocket_remaining_ = 0;
  bool should_show_crosshair_ = false;
  bool red_cross_hair_ = false;
  bool can_fire_ = false;
  bool panel_painted_ = true;  // the play panel is drawn (not under the kill-cam or the store)
  // The consumables controller, reached by its operations.
  Ref<Component> store_controller_;
  Ref<GameObject> ads_obj_;
};

}  // namespace corvane::game
