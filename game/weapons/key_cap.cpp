#include "game/weapons/key_cap.h"

#include "engine/input/input.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"
#include "engine/ui/ui_system.h"
#include "game/core/app_services.h"

namespace corvane::game {

void KeyCap::describe(ComponentDescriber<KeyCap>&) {}

void KeyCap::awake() {
  if (AppServices::on_android()) game_object().set_active(false);
}

// Left out of the picture rather than deactivated: the cap stays laid out, and this keeps
// running to bring it back at the next key or click.
void KeyCap::update() {
  const bool show = !Input::last_input_touch();
  if (show == shown_) return;
  shown_ = show;
  if (UiSystem* ui = world().find_system<UiSystem>()) ui->set_painted(game_object(), show);
}

CORVANE_REGISTER_COMPONENT(KeyCap);

}  // namespace corvane::game
