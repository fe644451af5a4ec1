/*
 * Passes shoot and zoom messages to the gun holder on the same object. awake looks up that holder,
 * and start frees the cursor, finds the HUD's components and works out the screen scale. Both
 * handlers do nothing while there is no holder.
 */
#include "game/weapons/FPSInputController.h"

#include "engine/runtime/world.h"
#include "game/core/app_services.h"
#include "game/core/names.h"
#include "game/mission/InGameGUI.h"
#include "game/weapons/GunHanddle.h"
#include "game/weapons/engine_links.h"

namespace corvane::game {

void FPSInputController::describe(ComponentDescriber<FPSInputController>& d) {
  d.field<&FPSInputController::gunHanddle>("gunHanddle")
      .field<&FPSInputController::gui_script>("gui_script")
      .field<&FPSInputController::store_script>("store_script")
      .field<&FPSInputController::native_width>("native_width")
      .field<&FPSInputController::native_height>("native_height")
      .field<&FPSInputController::rx>("rx")
      .field<&FPSInputController::ry>("ry");
  d.op<&FPSInputController::shoot_pressed>("shoot_pressed")
      .op<&FPSInputController::zoom_pressed>("zoom_pressed");
}

void FPSInputController::awake() {
  // Replaces whatever the field held before.
  gunHanddle = Ref<GunHanddle>(game_object().get_component<GunHanddle>());
}

void FPSInputController::start() {
  AppServices::flags().cursor_lock = CursorLock::None;
  // Without a tagged HUD object, both references keep their earlier values.
  if (GameObject* hud = world().find_with_tag(tags::ingamegui)) {
    gui_script = Ref<InGameGUI>(hud->get_component<InGameGUI>());
    store_script = Ref<Component>(hud->get_component("store"));
  }
  const Vec2 screen = screen_size(world());
  // Ratio of actual to native size on each axis: a 1920-wide screen with a native width of 1280
  // gives 1.5. The native sizes are divisors, so they must not be zero.
  rx = screen.x / native_width;
  ry = screen.y / native_height;
}

void FPSInputController::shoot_pressed() {
  if (GunHanddle* holder = gunHanddle.get()) holder->Shoot();
}

void FPSInputController::zoom_pressed() {
  if (GunHanddle* holder = gunHanddle.get()) holder->Zoom();
}

CORVANE_REGISTER_COMPONENT(FPSInputController);

}  // namespace corvane::game
