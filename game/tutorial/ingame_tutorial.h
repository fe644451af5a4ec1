#pragma once
// The in-mission walk-through: welcome, shooting, air strike, med kit, one panel at a time,
// over the mission while it runs. It begins when the start button shows its root object. The
// step reached is stored in "ingame_tut" (1 to 4; 5 = finished, never shown again); a player
// who leaves half-way starts again at the welcome panel next time. The player's look control is
// off from the shooting panel to the end.
//
// Each panel's button moves on. The last three also move on when the player does what the
// panel teaches (a shot, an air strike, a med kit): the HUD's buttons report it with
// fire_used, air_strike_used and med_kit_used, which act only while their panel is up.
#include <cstdint>

#include "engine/runtime/registry.h"

namespace corvane::game {

enum class TutorialStep : int32_t {
  NotStarted = 0,
  Welcome = 1,
  Shoot = 2,
  AirStrike = 3,
  MedKit = 4,
  Finished = 5
};

class IngameTutorial : public Component {
  CORVANE_COMPONENT_AS(IngameTutorial, "ingame_tutorial")
 public:
  static void describe(ComponentDescriber<IngameTutorial>& d);
  static constexpr std::string_view kStoredStep = "ingame_tut";

  // Authored: content fields, in registration order.
  Ref<GameObject> start_panel;
  Ref<GameObject> shoot_panel;
  Ref<GameObject> air_strike_panel;
  Ref<GameObject> med_kit_panel;
  Ref<Component> mouse_look_script;  // the player's look control

  // Panel buttons.
  void start_tutorial_pressed();
  void shoot_pressed();
  void air_strike_pressed();
  void med_kit_pressed();

  // The player's actions, from the HUD.
  void fire_used();
  void air_strike_used();
  void med_kit_used();

  TutorialStep step() const { return step_; }

 protected:
  void start() override;

 private:
  void go_to(TutorialStep step, const Ref<GameObject>& hide, const Ref<GameObject>& show);
  TutorialStep step_ = TutorialStep::NotStarted;
};

}  // namespace corvane::game
