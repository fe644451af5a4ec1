/*
 * Runs one numbered button of a level list: it shows a lock while the stored unlock key is below
 * the button's own number, and a press opens the level, offers a video or shows a tip. The key is
 * the only link between these parts. A finished video just writes it, and the next fixed step
 * reads it again and takes the lock away.
 */
#include "game/progression/numbered_level_button.h"

#include <string>

#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/world.h"
#include "engine/scenes/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/prefs.h"
#include "game/core/ui_helpers.h"
#include "game/progression/progress_keys.h"
#include "game/services/host_gateway.h"
#include "game/services/localization_manager.h"
#include "game/services/reward_controller.h"

namespace corvane::game {

void NumberedLevelButton::describe(ComponentDescriber<NumberedLevelButton>& d) {
  d.field<&NumberedLevelButton::level_name>("levelName")
      .field<&NumberedLevelButton::lock_image>("lockImg")
      .field<&NumberedLevelButton::button_number>("buttonNum");
  d.op<&NumberedLevelButton::load_select_scene>("LoadSelectScene");
}

int32_t NumberedLevelButton::unlocked() {
  return Prefs::get_int(progress_keys::unlock_level, 1);
}

// Fills in what the content left unset, then binds the press to this same object by operation
// name, so "LoadSelectScene" must match the name registered in describe.
void NumberedLevelButton::start() {
  if (!lock_image) lock_image = Ref<GameObject>(game_object().find_child("Lock"));
  if (!button_number)
    if (GameObject* num = game_object().find_child("Num"))
      button_number = Ref<Text>(num->get_component<Text>());
  ui::set_text(button_number, std::to_string(level_name));
  if (level_name == 1) {
    ui::set_shown(lock_image, false);
    // A missing key already reads as 1, so only a stored 0 is lifted here, which would otherwise
    // lock level 1.
    if (Prefs::get_int(progress_keys::unlock_level, 1) == 0)
      Prefs::set_int(progress_keys::unlock_level, 1);
  }
  if (auto* button = game_object().get_component<Button>()) {
    Binding click;
    click.target = Ref<GameObject>(&game_object());
    click.operation = "LoadSelectScene"_n;
    button->on_click.push_back(click);
  }
}

// The lock follows the key, changed only when its state differs.
void NumberedLevelButton::fixed_update() {
  GameObject* lock = lock_image.get();
  if (!lock) return;
  const bool locked = unlocked() < level_name;
  if (lock->active_self() != locked) lock->set_active(locked);
}

// With 3 stored, levels 1 to 3 load, level 4 can be opened by a video and level 5 gets the tip.
// When rewards are not on offer, levels 4 and 5 both get the "not unlocked" tip.
void NumberedLevelButton::load_select_scene() {
  const int32_t u = unlocked();
  const bool chinese = LocalizationManager::instance().shows_chinese();
  if (level_name <= u) {
    world().system<SceneManager>().load_scene(std::to_string(level_name));
    Prefs::set_int(progress_keys::current_level, level_name);
    return;
  }
  HostGateway* bridge = HostGateway::reach("showTip");
  RewardController* rewards = RewardController::instance.get();
  if (!rewards || !rewards->is_reward()) {
    if (bridge) bridge->show_tip(chinese ? "关卡还未解锁" : "Levels have not been unlocked");
    return;
  }
  if (level_name == u + 1) {
    if (!bridge) return;
    // Copied out so the callback holds a plain number and does not need this button to exist when
    // the video ends.
    const int32_t level = level_name;
    bridge->open_video([level] {
      log("解锁新关卡");
      Prefs::set_int(progress_keys::unlock_level, level);
    });
    return;
  }
  if (bridge)
    bridge->show_tip(chinese ? "请先解锁之前的关卡" : "Please unlock the previous level first");
}

CORVANE_REGISTER_COMPONENT(NumberedLevelButton);

}  // namespace corvane::game
