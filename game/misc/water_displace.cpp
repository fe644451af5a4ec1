/*
 * Registers a component that has neither fields nor behaviour.
 */
#include "game/misc/water_displace.h"

namespace corvane::game {

CORVANE_REGISTER_COMPONENT(WaterDisplace);

}  // namespace corvane::game
