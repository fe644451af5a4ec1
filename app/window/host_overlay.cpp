/*
 * Feeds the presenter unscaled time, so scaling the game's time leaves its countdowns alone.
 */
#include "app/window/host_overlay.h"

#include "engine/runtime/world.h"

namespace corvane::app {

void HostOverlay::on_gui() {
  if (presenter) presenter->gui(world().time().unscaled_delta());
}

}  // namespace corvane::app
