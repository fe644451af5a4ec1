/*
 * Registers the component; its shared values are static members.
 */
#include "game/mission/GameManager1.h"

namespace corvane::game {

CORVANE_REGISTER_COMPONENT(GameManager1);

}  // namespace corvane::game
