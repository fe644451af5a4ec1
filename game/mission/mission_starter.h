#pragma once
// Builds the mission from the level number when the scene is created, freezes time behind the
// start panel, offers the start panel's video rewards, and starts play.
#include <cstdint>
#include <vector>

#include "engine/runtime/registry.h"
#include "game/core/templates.h"

namespace corvane {
class Text;
}

namespace corvane::game {

class MissionHud;

class MissionStarter : public Component {
  CORVANE_COMPONENT_AS(MissionStarter, "game_starter")
 public:
  static void describe(ComponentDescriber<MissionStarter>& d);

  // Authored: content fields, in registration order.
  bool play_it_is = false;
  std::vector<TemplateRef> prefabs_enemy_objs;
  std::vector<TemplateRef> env_array;
  std::vector<TransformRef> env_array_pos;
  Ref<Text> level_show_text;
  Ref<GameObject> start_panel;
  std::vector<Ref<GameObject>> start_objs;
  Ref<GameObject> tutorials;
  Ref<Text> med_kit_text;
  Ref<Text> air_strike_text;
  // Unlock buttons for weapons 2..6, in that order.
  std::vector<Ref<GameObject>> guns;

  void start_the_game();
  void on_med_kit_video_clicked();
  void on_air_strike_video_clicked();
  void on_unlock_weapon_clicked(int32_t weapon_no);
  void show_ads();
  // The level being played, after the fallbacks for a number out of range.
  int32_t level_no() const { return level_no_; }

 protected:
  void awake() override;
  void on_enable() override;
  void start() override;

 private:
  bool find_hud();
  void build_level();
  void place_opening_enemies(GameObject& environment);
  void reward_item(std::string_view key, Ref<Text> MissionStarter::*label);

  bool is_game_started_ = false;
  int32_t level_no_ = 0;
  bool once_called_ = false;
  Ref<MissionHud> gui_script_;
  Ref<GameObject> ads_obj_;
};

}  // namespace corvane::game
