#include "game/weapons/touch_look.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/runtime/log.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "engine/ui/rect_transform.h"
#include "game/core/names.h"
#include "game/mission/mission_hud.h"
#include "game/mission/level_layout.h"
#include "game/weapons/engine_links.h"

namespace corvane::game {

void TouchLook::describe(ComponentDescriber<TouchLook>& d) {
  d.field<&TouchLook::axes>("axes")
      .field<&TouchLook::sensitivityX>("sensitivityX")
      .field<&TouchLook::sensitivityY>("sensitivityY")
      .field<&TouchLook::minimumX>("minimumX")
      .field<&TouchLook::maximumX>("maximumX")
      .field<&TouchLook::minimumY>("minimumY")
      .field<&TouchLook::maximumY>("maximumY")
      .field<&TouchLook::rotationY>("rotationY")
      .field<&TouchLook::rotationX>("rotationX")
      .field<&TouchLook::rotationXtemp>("rotationXtemp")
      .field<&TouchLook::rotationYtemp>("rotationYtemp")
      .field<&TouchLook::noiseX>("noiseX")
      .field<&TouchLook::noiseY>("noiseY")
      .field<&TouchLook::noisedeltaX>("noisedeltaX")
      .field<&TouchLook::noisedeltaY>("noisedeltaY")
      .field<&TouchLook::start_x_rot_value>("start_x_rot_value")
      .field<&TouchLook::x_max_limit>("x_max_limit")
      .field<&TouchLook::x_min_limit>("x_min_limit")
      .field<&TouchLook::y_min_limit>("y_min_limit")
      .field<&TouchLook::y_max_limit>("y_max_limit")
      .field<&TouchLook::gui_script>("gui_script")
      .field<&TouchLook::shoot_tex>("shoot_tex")
      .field<&TouchLook::finger_id>("finger_id");
}

void TouchLook::awake() {
  is_flag_ignore_limit = false;
  start_x_rot_value = 35;
}

void TouchLook::start() {
  const LevelLayout* layout = nullptr;
  if (GameObject* env = world().find_with_tag(tags::env))
    layout = env->get_component<LevelLayout>();
  if (layout) {
    x_max_limit = layout->rot_x_limits.x;
    x_min_limit = layout->rot_x_limits.y;
    start_x_rot_value = layout->rot_x_limits.z;
  } else {
    // Without a level layout the whole turn is free and the swing goes to heading 0.
    log("env is not found: look limits are the defaults");
    x_min_limit = -360;
    x_max_limit = 360;
    start_x_rot_value = 0;
  }
  y_min_limit = minimumY;
  y_max_limit = maximumY;
  minimumY = 0;
  maximumY = 40;
  minimumX = -360;
  maximumX = 360;
  if (GameObject* hud = world().find_with_tag(tags::ingamegui))
    gui_script = Ref<MissionHud>(hud->get_component<MissionHud>());
}

void TouchLook::start_swing(float dt) {
  rotationXtemp = move_towards(rotationXtemp, start_x_rot_value, dt * 300);
  rotationX = rotationXtemp;
  rotationY += time().time_scale() * (rotationYtemp - rotationY) / 3;
  rotationY = clamp(rotationY, minimumY, maximumY);
  rotationX = clamp(rotationX, minimumX, maximumX);
  transform().set_rotation(
      slerp(transform().rotation(), Quat::euler(rotationY, rotationX, 0), dt * 100));
  if (rotationXtemp == start_x_rot_value) {
    is_flag_ignore_limit = true;
    minimumX = x_min_limit;
    maximumX = x_max_limit;
    minimumY = y_min_limit;
    maximumY = y_max_limit;
  }
}

bool TouchLook::on_shoot_tex(Vec2 position) const {
  const GameObject* button = shoot_tex.get();
  if (!button || !button->active_in_hierarchy()) return false;
  const auto* rect = button->get_component<RectTransform>();
  return rect && rect->screen_rect().contains(position);
}

void TouchLook::fixed_update() {
  const MissionHud* gui = gui_script.get();
  if (!gui || gui->Mode != 0) return;
  const float dt = time().fixed_delta();
  if (!is_flag_ignore_limit) {
    start_swing(dt);
    return;
  }
  const int count = Input::touch_count();
  if (count == 0) finger_id = -1;
  const float scale = time().time_scale();
  const float t = static_cast<float>(time().time());
  for (int i = 0; i < count; ++i) {
    const Touch touch = Input::get_touch(i);
    if (touch.phase == TouchPhase::Began && finger_id == -1 && on_shoot_tex(touch.position))
      finger_id = touch.finger_id;
    if (touch.phase == TouchPhase::Moved && touch.finger_id != finger_id && axes == MouseXAndY) {
      const Camera* cam = main_camera(world());
      if (!cam) {
        if (!warned_no_camera_) log("main camera is not found: the view does not turn");
        warned_no_camera_ = true;
        continue;
      }
      sensitivityX = sensitivityY = field_of_view(*cam) / 600.0f;
      const float rx = static_cast<float>(Random::range(-10, 10));
      noisedeltaX += scale * ((noiseX * std::cos(t) * rx / 5) - noisedeltaX) / 100;
      rotationXtemp += touch.delta_position.x * sensitivityX * sensitivity + noisedeltaX;
      rotationX += scale * (rotationXtemp - rotationX) / 3;
      rotationX = clamp(rotationX, minimumX, maximumX);
      const float ry = static_cast<float>(Random::range(-10, 10));
      noisedeltaY += scale * ((noiseY * std::sin(t) * ry / 5) - noisedeltaY) / 100;
      rotationYtemp += touch.delta_position.y * sensitivityY * sensitivity + noisedeltaY;
      rotationY += scale * (rotationYtemp - rotationY) / 3;
      rotationY = clamp(rotationY, minimumY, maximumY);
      transform().set_rotation(
          slerp(transform().rotation(), Quat::euler(-rotationY, rotationX, 0), dt * 9));
    }
    if (touch.phase == TouchPhase::Ended && touch.finger_id == finger_id) finger_id = -1;
  }
  rotationXtemp = clamp(rotationXtemp, x_min_limit, x_max_limit);
  rotationYtemp = clamp(rotationYtemp, y_min_limit, y_max_limit);
}

CORVANE_REGISTER_COMPONENT(TouchLook);

}  // namespace corvane::game
