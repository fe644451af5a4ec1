/*
 * Ties the content key "trasn" to the positions array and registers the component.
 */
#include "game/enemies/position_list.h"

namespace corvane::game {

void PositionList::describe(ComponentDescriber<PositionList>& d) {
  d.field<&PositionList::positions>("trasn");
}
CORVANE_REGISTER_COMPONENT(PositionList);

}  // namespace corvane::game
