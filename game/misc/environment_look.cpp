/*
 * Registers a level's look settings under the names its content uses, and applies none of them.
 * Numbers default to 0 and the ambient colour to white.
 */
#include "game/misc/environment_look.h"

namespace corvane::game {

void EnvironmentLook::describe(ComponentDescriber<EnvironmentLook>& d) {
  d.field<&EnvironmentLook::skyboxes>("skyboxes")
      .field<&EnvironmentLook::ambient_color>("ambient_color")
      .field<&EnvironmentLook::public_seq_array>("public_seq_array")
      .field<&EnvironmentLook::random_after_no>("random_after_no")
      .field<&EnvironmentLook::start_effects_type>("start_effects_type")
      .field<&EnvironmentLook::fog_value>("fog_value")
      .field<&EnvironmentLook::dir_light>("dir_light");
}
CORVANE_REGISTER_COMPONENT(EnvironmentLook);

}  // namespace corvane::game
