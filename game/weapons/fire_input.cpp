/*
 * Turns HUD presses and the scope key into shoot and zoom calls on the GunHolder of the same
 * object. The HUD operations forward at once, while update first checks the zoom state, because
 * the same zoom call serves for scoping in and out.
 */
#include "game/weapons/fire_input.h"

#include "engine/input/input.h"
#include "engine/physics/physics_types.h"
#include "engine/render/camera.h"
#include "engine/runtime/world.h"
#include "engine/ui/ui_system.h"
#include "game/core/app_services.h"
#include "game/core/game_state.h"
#include "game/core/input_keys.h"
#include "game/core/names.h"
#include "game/mission/mission_hud.h"
#include "game/weapons/gun_holder.h"

namespace corvane::game {

void FireInput::describe(ComponentDescriber<FireInput>& d) {
  d.field<&FireInput::native_width>("native_width")
      .field<&FireInput::native_height>("native_height");
  d.op<&FireInput::shoot_pressed>("shoot_pressed").op<&FireInput::zoom_pressed>("zoom_pressed");
}

void FireInput::awake() {
  gun_holder_ = Ref<GunHolder>(game_object().get_component<GunHolder>());
}

void FireInput::start() {
  AppServices::flags().cursor_lock = CursorLock::None;
  if (GameObject* hud = world().find_with_tag(tags::ingamegui)) {
    gui_script_ = Ref<MissionHud>(hud->get_component<MissionHud>());
  }
  const Vec2 screen = UiSystem::screen_size_of(world());
  rx_ = screen.x / native_width;
  ry_ = screen.y / native_height;
}

// The right button scopes while held, or toggles the scope with the setting; only with the
// pointer captured, so menus keep their right clicks.
void FireInput::update() {
  if (!Input::pointer_captured()) return;
  GunHolder* holder = gun_holder_.get();
  if (!holder) return;
  const bool zoomed = mission_state().zooming;
  // In hold mode a press scopes in and the release scopes out; in toggle mode a press calls zoom
  // either way and the release is ignored. A hold-mode press while already zoomed does nothing, so
  // it cannot close the scope early.
  if (scope_key_pressed()) {
    if (!zoomed || process_state().scope_toggle) holder->zoom();
  } else if (scope_key_released() && zoomed && !process_state().scope_toggle) {
    holder->zoom();
  }
}

void FireInput::shoot_pressed() {
  if (GunHolder* holder = gun_holder_.get()) holder->shoot();
}

void FireInput::zoom_pressed() {
  if (GunHolder* holder = gun_holder_.get()) holder->zoom();
}

CORVANE_REGISTER_COMPONENT(FireInput);

}  // namespace corvane::game
