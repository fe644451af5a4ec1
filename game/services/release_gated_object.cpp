/*
 * Switches its object off at enable and at start while dev_release is false; when the gate opens
 * later, something else must switch the object on.
 */
#include "game/services/release_gated_object.h"

#include "engine/runtime/game_object.h"
#include "game/core/game_state.h"

namespace corvane::game {

void ReleaseGatedObject::on_enable() {
  hide_unless_released();
}

void ReleaseGatedObject::start() {
  hide_unless_released();
}

void ReleaseGatedObject::hide_unless_released() {
  if (!process_state().dev_release) game_object().set_active(false);
}

CORVANE_REGISTER_COMPONENT(ReleaseGatedObject);

}  // namespace corvane::game
