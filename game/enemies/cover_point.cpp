/*
 * Publishes the cover data by name, so the exit point can be read either as a field or through the
 * one registered operation.
 */
#include "game/enemies/cover_point.h"

namespace corvane::game {

void CoverPoint::describe(ComponentDescriber<CoverPoint>& d) {
  d.field<&CoverPoint::pillar_new_destination>("pillar_new_destination")
      .field<&CoverPoint::is_pillar>("is_pillar")
      .field<&CoverPoint::is_blocker>("is_blocker");
  d.op<&CoverPoint::get_pillar_new_destination>("get_pillar_new_destination");
}

CORVANE_REGISTER_COMPONENT(CoverPoint);

}  // namespace corvane::game
