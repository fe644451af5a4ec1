// The autopilot reads the in-mission walk-through as a player does: it taps each panel's button
// as the panel comes up, so the panels do not stay over the view and the walk-through is stored
// as finished.
#include "app/autopilot/autopilot.h"
#include "engine/runtime/world.h"
#include "engine/ui/button.h"
#include "game/tutorial/ingame_tutorial.h"

namespace corvane::app {

namespace {
constexpr float kReadPanelFor = 0.6f;  // game seconds a panel stays up before the tap
}

bool Autopilot::step_tutorial(float dt) {
  if (tutorial_done_) return false;
  game::IngameTutorial* tutorial = tutorial_.get();
  if (!tutorial) {
    // Each mission scene has its own; look once a second rather than every frame.
    if (frame_ < next_tutorial_look_) return false;
    next_tutorial_look_ = frame_ + 60;
    tutorial = world_.find_object_of_type<game::IngameTutorial>();
    if (!tutorial) return false;
    tutorial_ = Ref<game::IngameTutorial>(tutorial);
  }
  if (tutorial->step() == game::TutorialStep::Finished) {
    tutorial_done_ = true;
    return false;
  }
  for (const Ref<GameObject>* panel : {&tutorial->start_panel, &tutorial->shoot_panel,
                                       &tutorial->air_strike_panel, &tutorial->med_kit_panel}) {
    GameObject* shown = panel->get();
    if (!shown || !shown->active_in_hierarchy()) continue;
    tutorial_panel_up_ += dt;
    if (tutorial_panel_up_ < kReadPanelFor) return false;
    tutorial_buttons_.clear();
    shown->get_components_in_children<Button>(tutorial_buttons_);
    for (Button* button : tutorial_buttons_) {
      if (!button->is_interactable() || !button->game_object().active_in_hierarchy()) continue;
      if (tap_button(&button->game_object())) {
        tutorial_panel_up_ = 0;
        return true;
      }
    }
    return false;
  }
  return false;
}

}  // namespace corvane::app
