/*
 * Moves through a fixed line of steps, with go_to() storing each new step, swapping the panels and
 * logging the move. start() either closes the object for a player who has finished or enters at
 * the welcome step. Each button method names the next step and its panels, and the methods for the
 * player's actions call the same button methods after checking the current step. The
 * tutorial_running flag in the mission state follows the walk from start() to the last step.
 */
#include "game/tutorial/ingame_tutorial.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "game/core/game_state.h"
#include "game/core/prefs.h"
#include "game/core/ui_helpers.h"

namespace corvane::game {
namespace {

std::string_view step_name(TutorialStep step) {
  switch (step) {
    case TutorialStep::Welcome:
      return "welcome";
    case TutorialStep::Shoot:
      return "shoot";
    case TutorialStep::AirStrike:
      return "air strike";
    case TutorialStep::MedKit:
      return "med kit";
    case TutorialStep::Finished:
      return "finished";
    default:
      return "not started";
  }
}

void set_running(bool running) {
  mission_state().tutorial_running = running;
}

}  // namespace

void IngameTutorial::describe(ComponentDescriber<IngameTutorial>& d) {
  d.field<&IngameTutorial::start_panel>("start_panel")
      .field<&IngameTutorial::shoot_panel>("shoot_panel")
      .field<&IngameTutorial::air_strike_panel>("airstrike_panel")
      .field<&IngameTutorial::med_kit_panel>("medikit_panel")
      .field<&IngameTutorial::mouse_look_script>("mouse_look_script");
  d.op<&IngameTutorial::start_tutorial_pressed>("Start_tutorial_pressed")
      .op<&IngameTutorial::shoot_pressed>("shoot_pressed")
      .op<&IngameTutorial::air_strike_pressed>("airstrike_pressed")
      .op<&IngameTutorial::med_kit_pressed>("medikit_pressed")
      .op<&IngameTutorial::fire_used>("fire_used")
      .op<&IngameTutorial::air_strike_used>("air_strike_used")
      .op<&IngameTutorial::med_kit_used>("med_kit_used");
}
CORVANE_REGISTER_COMPONENT(IngameTutorial);

void IngameTutorial::start() {
  if (!Prefs::has_key(kStoredStep)) Prefs::set_int(kStoredStep, 0);
  // Only the finished value matters here: a stored 3 is treated like 0, and go_to() then writes 1
  // over it.
  if (Prefs::get_int(kStoredStep, 0) == static_cast<int32_t>(TutorialStep::Finished)) {
    step_ = TutorialStep::Finished;
    // The flag is held outside this object, so hiding the object would not lower it.
    set_running(false);
    game_object().set_active(false);
    return;
  }
  set_running(true);
  go_to(TutorialStep::Welcome, {}, start_panel);
}

// Either panel may be an empty reference: the first step has nothing to hide and the last has
// nothing to show. The number stored is the enum's own value, so renumbering TutorialStep would
// change what saved progress means.
void IngameTutorial::go_to(TutorialStep step, const Ref<GameObject>& hide,
                           const Ref<GameObject>& show) {
  step_ = step;
  Prefs::set_int(kStoredStep, static_cast<int32_t>(step));
  ui::set_shown(hide, false);
  ui::set_shown(show, true);
  log("tutorial: " + std::string(step_name(step)));
}

void IngameTutorial::start_tutorial_pressed() {
  go_to(TutorialStep::Shoot, start_panel, shoot_panel);
  if (Component* look = mouse_look_script.get()) look->set_enabled(false);
}

// The button methods do not check the current step; they rely on being pressed from the panel that
// is showing.
void IngameTutorial::shoot_pressed() {
  go_to(TutorialStep::AirStrike, shoot_panel, air_strike_panel);
}

void IngameTutorial::air_strike_pressed() {
  go_to(TutorialStep::MedKit, air_strike_panel, med_kit_panel);
}

void IngameTutorial::med_kit_pressed() {
  // The root object stays active after this. It is start() that hides it the next time, on finding
  // the stored 5.
  go_to(TutorialStep::Finished, med_kit_panel, {});
  if (Component* look = mouse_look_script.get()) look->set_enabled(true);
  set_running(false);
}

void IngameTutorial::fire_used() {
  // Without this test a shot fired during the med kit step would call shoot_pressed() and set the
  // walk back to the air strike.
  if (step_ == TutorialStep::Shoot) shoot_pressed();
}

void IngameTutorial::air_strike_used() {
  if (step_ == TutorialStep::AirStrike) air_strike_pressed();
}

void IngameTutorial::med_kit_used() {
  if (step_ == TutorialStep::MedKit) med_kit_pressed();
}

}  // namespace corvane::game
