#include "game/weapons/hold_to_fire_button.h"

#include "engine/runtime/log.h"
#include "engine/runtime/world.h"
#include "engine/ui/event_system.h"
#include "game/core/input_keys.h"
#include "game/core/names.h"
#include "game/services/host_gateway.h"
#include "game/weapons/fire_input.h"

namespace corvane::game {

void HoldToFireButton::describe(ComponentDescriber<HoldToFireButton>& d) {
  d.op<&HoldToFireButton::on_press>("on_press");
}

void HoldToFireButton::start() {
  GameObject* player = world().find_with_tag(tags::Player);
  if (!player) {
    log("Player object is not found");
    return;
  }
  fire_input_ = Ref<FireInput>(player->get_component<FireInput>());
}

void HoldToFireButton::update() {
  // A captured mouse's left button holds this button, so the mouse turns and fires at once.
  if (EventSystem::is_pressed(game_object()) || desktop_fire_held()) on_press();
}

void HoldToFireButton::on_press() {
  FireInput* input = fire_input_.get();
  if (!input) {
    log("FPSInputController is not found on player");
    return;
  }
  input->shoot_pressed();
  // Without a bridge there is nobody to tell.
  if (HostGateway* bridge = HostGateway::instance.get()) bridge->wuchu();
}

CORVANE_REGISTER_COMPONENT(HoldToFireButton);

}  // namespace corvane::game
