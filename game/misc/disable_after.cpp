/*
 * Each activation schedules hide_now by name after the delay, so kHideNow and the name registered
 * in describe must match. Calling hide_now directly deactivates the object at once.
 */
#include "game/misc/disable_after.h"

#include "engine/runtime/game_object.h"

namespace corvane::game {
namespace {
const Name kHideNow{"hide_now"};
}

void DisableAfter::describe(ComponentDescriber<DisableAfter>& d) {
  d.field<&DisableAfter::disable_after>("disable_after");
  d.op<&DisableAfter::hide_now>("hide_now");
}
CORVANE_REGISTER_COMPONENT(DisableAfter);

void DisableAfter::on_enable() {
  invoke(kHideNow, disable_after);
}

void DisableAfter::hide_now() {
  game_object().set_active(false);
}

}  // namespace corvane::game
