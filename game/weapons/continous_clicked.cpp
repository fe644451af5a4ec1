/*
 * Fires for as long as its UI object stays pressed. start finds the input controller on the
 * player, and on_press passes the shot to it and then notifies the bridge.
 */
#include "game/weapons/continous_clicked.h"

#include "engine/runtime/log.h"
#include "engine/runtime/world.h"
#include "engine/ui/event_system.h"
#include "game/core/names.h"
#include "game/services/Constant.h"
#include "game/weapons/FPSInputController.h"

namespace corvane::game {

void continous_clicked::describe(ComponentDescriber<continous_clicked>& d) {
  d.field<&continous_clicked::input_controller_script>("input_controller_script");
  d.op<&continous_clicked::on_press>("on_press");
}

void continous_clicked::start() {
  GameObject* player = world().find_with_tag(tags::Player);
  if (!player) {
    log("Player object is not found");
    return;
  }
  // A player without the component leaves this reference empty; on_press then logs and returns
  // before it reaches the bridge.
  input_controller_script = Ref<FPSInputController>(player->get_component<FPSInputController>());
}

void continous_clicked::update() {
  // Calls on the held state, not on its start: a press lasting 30 frames gives 30 calls.
  if (EventSystem::is_pressed(game_object())) on_press();
}

void continous_clicked::on_press() {
  FPSInputController* input = input_controller_script.get();
  if (!input) {
    log("FPSInputController is not found on player");
    return;
  }
  input->shoot_pressed();
  // Without a bridge there is nobody to tell.
  if (Constant* bridge = Constant::instance.get()) bridge->wuchu();
}

CORVANE_REGISTER_COMPONENT(continous_clicked);

}  // namespace corvane::game
