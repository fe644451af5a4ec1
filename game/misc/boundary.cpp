/*
 * Registers the two corner points under the names min and max.
 */
#include "game/misc/boundary.h"

namespace corvane::game {

void Boundary::describe(ComponentDescriber<Boundary>& d) {
  d.field<&Boundary::min>("min").field<&Boundary::max>("max");
}
CORVANE_REGISTER_COMPONENT(Boundary);

}  // namespace corvane::game
