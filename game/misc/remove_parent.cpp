/*
 * Registers the second name; the behaviour is all inherited.
 */
#include "game/misc/remove_parent.h"

namespace corvane::game {

CORVANE_REGISTER_COMPONENT(RemoveParent);

}  // namespace corvane::game
