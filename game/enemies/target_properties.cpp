/*
 * Publishes three fields and one operation of the component under fixed names and registers its
 * type; it holds no per-frame logic.
 */
#include "game/enemies/target_properties.h"

namespace corvane::game {

void target_properties::describe(ComponentDescriber<target_properties>& d) {
  d.field<&target_properties::pillar_new_destination>("pillar_new_destination")
      .field<&target_properties::is_pillar>("is_pillar")
      .field<&target_properties::is_blocker>("is_blocker");
  d.op<&target_properties::get_pillar_new_destination>("get_pillar_new_destination");
}

CORVANE_REGISTER_COMPONENT(target_properties);

}  // namespace corvane::game
