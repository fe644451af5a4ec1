#include "game/progression/level_selection.h"

#include <string>

#include "engine/animation/animation.h"
#include "engine/runtime/world.h"
#include "engine/ui/text.h"
#include "game/core/game_state.h"
#include "game/core/lookups.h"
#include "game/core/prefs.h"
#include "game/core/ui_helpers.h"
#include "game/progression/progress_keys.h"

namespace corvane::game {

namespace {
constexpr int32_t kLevels = 10;

GameObject* entry(const std::vector<Ref<GameObject>>& list, int32_t i) {
  return i >= 0 && i < static_cast<int32_t>(list.size()) ? list[i].get() : nullptr;
}

// A button's caption is the level it plays, not its place on the card.
void show_level_number(GameObject* button, int32_t level) {
  if (!button) return;
  if (GameObject* number = button->find_child("number"))
    if (auto* text = number->get_component<Text>()) text->set_text(std::to_string(level));
}
}  // namespace

void LevelSelection::describe(ComponentDescriber<LevelSelection>& d) {
  d.field<&LevelSelection::unlocked_levels>("unlocked_levels")
      .field<&LevelSelection::locked_levels>("locked_levels");
}

// All ten open for an earlier mission; a mod 10 for the mission being played through (so a
// level count that is a multiple of ten opens none of the next mission); none for a later one.
int32_t LevelSelection::open_count(int32_t levels_unlocked, int32_t mission) {
  const int32_t b = levels_unlocked / kLevels;
  if (mission == b) return levels_unlocked % kLevels;
  if (mission > b) return 0;
  return levels_unlocked;
}

void LevelSelection::on_enable() {
  const int32_t a = Prefs::get_int(progress_keys::levels_unlocked, 1);
  const int32_t mission = process_state().mission_no;
  const int32_t c = open_count(a, mission);
  for (int32_t i = 1; i <= kLevels; ++i) {
    GameObject* open = entry(unlocked_levels, i);
    Animation* animation = open ? open->get_component<Animation>() : nullptr;
    if (i > c) {
      if (open) open->set_active(false);
      if (animation) animation->stop();
    } else {
      if (open) open->set_active(true);
      if (animation && i == a) animation->play();
    }
    if (GameObject* locked = entry(locked_levels, i)) locked->set_active(c < i);
    show_level_number(open, mission * kLevels + i);
    show_level_number(entry(locked_levels, i), mission * kLevels + i);
  }
  send_to_main_camera(world(), "Click"_n);
}

CORVANE_REGISTER_COMPONENT(LevelSelection);

}  // namespace corvane::game
