/*
 * Leads the player through the menu one hint at a time, with a stored number as the record of how
 * far the walk has got. Each menu message has its own method, which gives step() the number to
 * reach, the hint to hide and the hint to show. step() turns down numbers behind the stored one,
 * so the messages may arrive more than once. upgrade_pressed() also arms a check that update()
 * carries out, and the process state's menu_tutorial_running tells the rest of the game whether
 * the walk is on.
 */
#include "game/tutorial/main_menu_tutorial.h"

#include "engine/runtime/game_object.h"
#include "game/core/game_state.h"
#include "game/core/prefs.h"
#include "game/core/ui_helpers.h"
#include "game/progression/progress_keys.h"

namespace corvane::game {

void MainMenuTutorial::describe(ComponentDescriber<MainMenuTutorial>& d) {
  d.field<&MainMenuTutorial::first_screen>("first_Screeen")
      .field<&MainMenuTutorial::settings_button>("main_menu_tut_settings_btn")
      .field<&MainMenuTutorial::settings_sound>("setting_Sound_Btn")
      .field<&MainMenuTutorial::settings_back>("setting_back_btn")
      .field<&MainMenuTutorial::play_button>("play_btn")
      .field<&MainMenuTutorial::level_button>("level_selection_btn")
      .field<&MainMenuTutorial::weapon_selection_panel>("weapon_Selection_panel")
      .field<&MainMenuTutorial::weapon_upgrade_panel>("weapon_upgrade_panel")
      .field<&MainMenuTutorial::upgrade_button>("upgrade_btn")
      .field<&MainMenuTutorial::not_enough_panel>("not_enough_panel")
      .field<&MainMenuTutorial::weapon_upgrade_back>("weapon_upgrade_back")
      .field<&MainMenuTutorial::weapon_next_button>("weapon_next_Btn");
  d.op<&MainMenuTutorial::first_screen_clicked>("first_Screen_Clicked")
      .op<&MainMenuTutorial::settings_pressed>("Setting_Btn_Menu")
      .op<&MainMenuTutorial::settings_sound_clicked>("Setting_Sound_Clicked")
      .op<&MainMenuTutorial::back_of_settings_pressed>("back_btn_of_setting")
      .op<&MainMenuTutorial::play_pressed>("play_btn_pressed")
      .op<&MainMenuTutorial::level_pressed>("level_btn_pressed")
      .op<&MainMenuTutorial::weapon_selection_pressed>("Weapon_selection_btn_Pressed")
      .op<&MainMenuTutorial::weapon_upgrade_pressed>("Weapon_selection_upgrade_Pressed")
      .op<&MainMenuTutorial::upgrade_pressed>("upgrade_btn_pressed")
      .op<&MainMenuTutorial::not_enough_ok_pressed>("not_enough_ok_pressed")
      .op<&MainMenuTutorial::upgrade_panel_back_pressed>("upgrade_panel_back_pressed")
      .op<&MainMenuTutorial::weapon_next_pressed>("weapon_next_btn_pressed");
}

bool MainMenuTutorial::running() {
  return process_state().menu_tutorial_running;
}

void MainMenuTutorial::start() {
  // The key is created first, because the reads that follow pass no default.
  if (!Prefs::has_key(progress_keys::main_menu_tut))
    Prefs::set_int(progress_keys::main_menu_tut, 0);
  if (Prefs::get_int(progress_keys::main_menu_tut) == kFinished) {
    process_state().menu_tutorial_running = false;
    game_object().set_active(false);
    return;
  }
  // An unfinished walk starts again from the first step.
  Prefs::set_int(progress_keys::main_menu_tut, 1);
  process_state().menu_tutorial_running = true;
  // Only the first hint is switched on here; the others keep the state the scene gives them until
  // a step changes it.
  ui::set_shown(first_screen, true);
}

// The hint to show is a pointer so that the last step can pass null.
void MainMenuTutorial::step(int32_t stored, const Ref<GameObject>& hide,
                            const Ref<GameObject>* show) {
  // Finished stays finished, and the walk never goes back: the panels repeat earlier steps'
  // messages on their way (leaving the upgrades re-shows the weapon, as paging does).
  const int32_t reached = Prefs::get_int(progress_keys::main_menu_tut);
  // An equal number passes. With 7 stored, a repeated play_pressed() asks for 6 and is dropped, a
  // repeated level_pressed() asks for 7 and sets the same hints again, and
  // weapon_upgrade_pressed() asks for 9 and is accepted although 8 was not stored.
  if (reached == kFinished || stored < reached) return;
  Prefs::set_int(progress_keys::main_menu_tut, stored);
  ui::set_shown(hide, false);
  if (show) ui::set_shown(*show, true);
  if (stored == kFinished) process_state().menu_tutorial_running = false;
}

void MainMenuTutorial::first_screen_clicked() {
  // The number is the step being entered, not the one being left: start() stores 1, and this click
  // makes it 2.
  step(2, first_screen, &settings_button);
}
void MainMenuTutorial::settings_pressed() {
  step(3, settings_button, &settings_sound);
}
void MainMenuTutorial::settings_sound_clicked() {
  step(4, settings_sound, &settings_back);
}
void MainMenuTutorial::back_of_settings_pressed() {
  step(5, settings_back, &play_button);
}
void MainMenuTutorial::play_pressed() {
  step(6, play_button, &level_button);
}
void MainMenuTutorial::level_pressed() {
  step(7, level_button, &weapon_selection_panel);
}
void MainMenuTutorial::weapon_selection_pressed() {
  step(8, weapon_selection_panel, &weapon_upgrade_panel);
}
void MainMenuTutorial::weapon_upgrade_pressed() {
  step(9, weapon_upgrade_panel, &upgrade_button);
}
void MainMenuTutorial::upgrade_pressed() {
  step(10, upgrade_button, &not_enough_panel);
  // Read back because step() may have refused the move. With 11 or more stored, the press leaves
  // the number as it is, the flag becomes false and update() has nothing to check.
  awaiting_coin_panel_ = Prefs::get_int(progress_keys::main_menu_tut) == 10;
}

// The frame after the upgrade press: without the coin panel up, its hint cannot be seen, so
// the walk goes on to the way back.
void MainMenuTutorial::update() {
  if (!awaiting_coin_panel_) return;
  // Cleared before the test, so one press leads to one check whatever its result.
  awaiting_coin_panel_ = false;
  const GameObject* hint = not_enough_panel.get();
  // The number is tested again, since the OK button may have moved the walk to 11 in the meantime.
  // The hint can be active itself while a parent is hidden, so the whole hierarchy is asked, and a
  // missing hint counts as unseen.
  if (Prefs::get_int(progress_keys::main_menu_tut) == 10 && !(hint && hint->active_in_hierarchy()))
    step(11, not_enough_panel, &weapon_upgrade_back);
}
void MainMenuTutorial::not_enough_ok_pressed() {
  // The same move as in update(). If that check has already stored 11, this repeats it and ends
  // with the same hints.
  step(11, not_enough_panel, &weapon_upgrade_back);
}
void MainMenuTutorial::upgrade_panel_back_pressed() {
  step(12, weapon_upgrade_back, &weapon_next_button);
}
void MainMenuTutorial::weapon_next_pressed() {
  // kFinished has to be greater than 12: a smaller value would be turned down by step(), and 12
  // itself would end the walk one press early.
  step(kFinished, weapon_next_button, nullptr);
}

CORVANE_REGISTER_COMPONENT(MainMenuTutorial);

}  // namespace corvane::game
