/*
 * Sets the shared cursor lock flag to None on every update, so a lock set elsewhere is undone
 * again.
 */
#include "game/misc/cursor_release.h"

#include "engine/ui/image.h"
#include "game/core/app_services.h"

namespace corvane::game {

void CursorRelease::describe(ComponentDescriber<CursorRelease>& d) {
  d.field<&CursorRelease::logo>("logo");
}
CORVANE_REGISTER_COMPONENT(CursorRelease);

void CursorRelease::update() {
  AppServices::flags().cursor_lock = CursorLock::None;
}

}  // namespace corvane::game
