#include "game/weapons/fire_trigger.h"

#include "engine/input/input.h"
#include "engine/runtime/game_object.h"
#include "engine/ui/event_system.h"
#include "game/core/input_keys.h"

namespace corvane::game {

void FireTrigger::poll(const Ref<GameObject>& control) {
  const GameObject* button = control.get();
  if (!button) {
    held_ = Input::get_mouse_button(0);
    pressed_ = Input::get_mouse_button_down(0);
    released_ = Input::get_mouse_button_up(0);
    return;
  }
  // A captured mouse's left button is the same trigger (in play on a desktop).
  const bool now =
      button->active_in_hierarchy() && (EventSystem::is_pressed(*button) || desktop_fire_held());
  pressed_ = now && !held_;
  released_ = !now && held_;
  held_ = now;
}

}  // namespace corvane::game
