// The autopilot in the menus: it reads the screen (which buttons are there and what they do) and
// taps its way to a mission, as a player would.
#include <set>
#include <vector>

#include "app/autopilot.h"
#include "app/mission_state.h"
#include "app/ui_controls.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"

namespace corvane::app {

namespace {
constexpr float kMenuTapEvery = 0.35f;
constexpr float kReadResultSeconds = 2.0f;
constexpr int kLevelsInMission = 10;

struct Choice {
  GameObject* button = nullptr;
  int32_t argument = 0;
};

// Every visible, interactable button whose click calls `operation`, with its int argument.
std::vector<Choice> buttons_calling(World& world, Name operation) {
  std::vector<Button*> buttons;
  world.find_objects_of_type<Button>(buttons);
  std::vector<Choice> out;
  for (Button* b : buttons) {
    if (!b->is_interactable() || !b->game_object().active_in_hierarchy()) continue;
    for (const Binding& binding : b->on_click)
      if (binding.operation == operation)
        out.push_back(
            {&b->game_object(), binding.argument.type == ValueType::Int ? binding.argument.i : 0});
  }
  return out;
}

bool is_within(const GameObject* hit, const GameObject& object) {
  for (const GameObject* o = hit; o; o = o->parent())
    if (o == &object) return true;
  return false;
}
}  // namespace

// A finger lands on the button only where nothing covers it.
bool Autopilot::tap_button(GameObject* button) {
  if (!button) return false;
  auto at = visible_centre(world_, *button);
  if (!at) return false;
  if (!is_within(world_.system<UiSystem>().raycast(*at), *button)) return false;
  tap(*at);
  tap_cooldown_ = kMenuTapEvery;
  return true;
}

void Autopilot::walk_menus() {
  // A loading screen is up: nothing to press.
  if (find_object_with(world_, "loading_text")) return;
  auto first = [&](Name op) -> GameObject* {
    auto all = buttons_calling(world_, op);
    return all.empty() ? nullptr : all.front().button;
  };
  if (tap_button(first("first_Screen_Clicked"_n))) return;
  if (tap_button(first("next_pressed"_n))) return;

  const std::optional<int> wanted = wanted_level_;
  const int32_t wanted_mission = wanted ? (*wanted - 1) / kLevelsInMission : -1;
  const int32_t wanted_in_mission = wanted ? *wanted - wanted_mission * kLevelsInMission : 0;

  std::vector<Choice> levels = buttons_calling(world_, "level_btn_pressed"_n);
  if (!levels.empty() || find_button_calling(world_, "back_of_level_selection_pressed"_n)) {
    Choice best;
    for (const Choice& c : levels) {
      if (wanted && chosen_mission_ == wanted_mission && c.argument == wanted_in_mission) {
        best = c;
        break;
      }
      if (!best.button || c.argument > best.argument) best = c;
    }
    const bool wanted_here = wanted && chosen_mission_ == wanted_mission;
    if (wanted_here && (!best.button || best.argument != wanted_in_mission) && !unlock_tried_) {
      // The level asked for is locked: try the unlock video once.
      unlock_tried_ = true;
      if (tap_button(first("levelAddForAD"_n))) return;
    }
    if (best.button && tap_button(best.button)) return;
    // No level open in this mission: back, and look at another.
    empty_missions_.insert(chosen_mission_);
    tap_button(first("back_of_level_selection_pressed"_n));
    return;
  }

  std::vector<Choice> missions = buttons_calling(world_, "mission_btn_pressed"_n);
  GameObject* next = first("next_btn_pressed"_n);
  GameObject* prev = first("prev_btn_pressed"_n);
  if (!missions.empty() || next || prev) {
    const Choice shown = missions.empty() ? Choice{} : missions.front();
    const bool empty = shown.button && empty_missions_.contains(shown.argument);
    if (shown.button && !empty &&
        (!wanted || shown.argument == wanted_mission || mission_pages_ > 6)) {
      chosen_mission_ = shown.argument;
      mission_pages_ = 0;
      tap_button(shown.button);
      return;
    }
    // Page on: back from an empty or a later mission, forwards otherwise.
    const bool back = empty || !shown.button || (wanted && shown.argument > wanted_mission);
    ++mission_pages_;
    tap_button(back ? prev : next);
    return;
  }
  tap_button(first("play_btn_presssed"_n));
}

// After the verdict has been read: on to the next level after a win, home after a loss.
void Autopilot::leave_result(const MissionState& mission, float dt) {
  result_seen_ += dt;
  if (result_seen_ < kReadResultSeconds) return;
  unlock_tried_ = false;
  empty_missions_.clear();
  if (mission.won && tap_button(find_button_calling(world_, "next_button_pressed"_n))) {
    if (wanted_level_) ++*wanted_level_;
    return;
  }
  tap_button(find_button_calling(world_, "home_btn_pressed"_n));
}

}  // namespace corvane::app
