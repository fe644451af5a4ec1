/*
 * Forwards the screen size query to the UI system.
 */
#include "game/weapons/engine_links.h"

#include "engine/ui/ui_system.h"

namespace corvane::game {

Vec2 screen_size(World& world) {
  return UiSystem::screen_size_of(world);
}

}  // namespace corvane::game
