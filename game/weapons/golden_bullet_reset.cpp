#include "game/weapons/golden_bullet_reset.h"

#include "game/core/shared_values.h"

namespace corvane::game {

void GoldenBulletReset::start() {
  shared::golden_effect_controller::is_golden_bullet = false;
}

CORVANE_REGISTER_COMPONENT(GoldenBulletReset);

}  // namespace corvane::game
