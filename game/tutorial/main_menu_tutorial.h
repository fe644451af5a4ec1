#pragma once
// The first-visit walk through the menus: thirteen steps, each showing one hint and hiding the
// one before, moved on by the menus' messages. The step reached is stored; 13 is finished for
// good.
#include <cstdint>

#include "engine/runtime/registry.h"

namespace corvane::game {

class MainMenuTutorial : public Component {
  CORVANE_COMPONENT_AS(MainMenuTutorial, "tut_manager_for_main_menu")
 public:
  static void describe(ComponentDescriber<MainMenuTutorial>& d);

  static constexpr int32_t kFinished = 13;

  // Authored: content fields, in registration order (the hints, in step order).
  Ref<GameObject> first_screen;
  Ref<GameObject> settings_button;
  Ref<GameObject> settings_sound;
  Ref<GameObject> settings_back;
  Ref<GameObject> play_button;
  Ref<GameObject> level_button;
  Ref<GameObject> weapon_selection_panel;
  Ref<GameObject> weapon_upgrade_panel;
  Ref<GameObject> upgrade_button;
  Ref<GameObject> not_enough_panel;
  Ref<GameObject> weapon_upgrade_back;
  Ref<GameObject> weapon_next_button;

  static bool running();

  void first_screen_clicked();
  void settings_pressed();
  void settings_sound_clicked();
  void back_of_settings_pressed();
  void play_pressed();
  void level_pressed();
  void weapon_selection_pressed();
  void weapon_upgrade_pressed();
  void upgrade_pressed();
  void not_enough_ok_pressed();
  void upgrade_panel_back_pressed();
  void weapon_next_pressed();

 protected:
  void start() override;
  void update() override;

 private:
  // Stores the step and swaps the hints; nothing once the tutorial is finished, or for a step
  // before the one reached.
  void step(int32_t stored, const Ref<GameObject>& hide, const Ref<GameObject>* show);

  // Set by the upgrade press: its hint waits on the not-enough-coins panel, which a purchase
  // or a video offer never opens.
  bool awaiting_coin_panel_ = false;
};

}  // namespace corvane::game
