#include "game/weapons/key_cap.h"

#include "engine/runtime/game_object.h"
#include "game/core/app_services.h"

namespace corvane::game {

void KeyCap::describe(ComponentDescriber<KeyCap>&) {}

void KeyCap::awake() {
  if (AppServices::on_android()) game_object().set_active(false);
}

CORVANE_REGISTER_COMPONENT(KeyCap);

}  // namespace corvane::game
