/*
 * Clears the mission-wide running flag, which would otherwise make GoldenBullet::awake() absorb
 * the next bullet.
 */
#include "game/weapons/golden_bullet_reset.h"

#include "game/core/game_state.h"

namespace corvane::game {

void GoldenBulletReset::start() {
  mission_state().golden_bullet_running = false;
}

CORVANE_REGISTER_COMPONENT(GoldenBulletReset);

}  // namespace corvane::game
