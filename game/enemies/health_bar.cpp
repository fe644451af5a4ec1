#include "game/enemies/health_bar.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/mathf.h"

namespace corvane::game {

void HealthBar::describe(ComponentDescriber<HealthBar>& d) {
  d.field<&HealthBar::fg_object>("fg_object");
  d.op<&HealthBar::change_health>("change_health");
}

void HealthBar::change_health(int32_t health) {
  GameObject* fg = fg_object.get();
  if (!fg) {
    log("health_bar_controller: fg_object is not set on " + game_object().path());
    return;
  }
  // In floating point: an integer division would empty the bar on the first hit.
  float c = clamp(static_cast<float>(health) / 100.0f, 0.0f, 1.0f);
  fg->transform().set_local_scale({c, 1, 1});
  fg->transform().set_local_position({-1.5f * (1 - c), 0, 0});
}

CORVANE_REGISTER_COMPONENT(HealthBar);

}  // namespace corvane::game
