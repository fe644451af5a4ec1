/*
 * Registers the component so that scene objects can carry it.
 */
#include "game/misc/empty_behaviour.h"

namespace corvane::game {

CORVANE_REGISTER_COMPONENT(EmptyBehaviour);

}  // namespace corvane::game
