#include "game/weapons/touch_look.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/physics/physics_types.h"
#include "engine/render/camera.h"
#include "engine/runtime/log.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/core/game_state.h"
#include "game/core/names.h"
#include "game/mission/level_layout.h"
#include "game/mission/mission_hud.h"

namespace corvane::game {

void TouchLook::describe(ComponentDescriber<TouchLook>& d) {
  d.field<&TouchLook::axes>("axes")
      .field<&TouchLook::sensitivity_x>("sensitivityX")
      .field<&TouchLook::sensitivity_y>("sensitivityY")
      .field<&TouchLook::minimum_x>("minimumX")
      .field<&TouchLook::maximum_x>("maximumX")
      .field<&TouchLook::minimum_y>("minimumY")
      .field<&TouchLook::maximum_y>("maximumY")
      .field<&TouchLook::noise_x>("noiseX")
      .field<&TouchLook::noise_y>("noiseY")
      .field<&TouchLook::shoot_tex>("shoot_tex");
}

void TouchLook::awake() {
  mission_state().ignore_look_limits = false;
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
  y_min_limit = minimum_y;
  y_max_limit = maximum_y;
  minimum_y = 0;
  maximum_y = 40;
  minimum_x = -360;
  maximum_x = 360;
  if (GameObject* hud = world().find_with_tag(tags::ingamegui))
    gui_script = Ref<MissionHud>(hud->get_component<MissionHud>());
}

void TouchLook::start_swing(float dt) {
  rotation_x_temp = move_towards(rotation_x_temp, start_x_rot_value, dt * 300);
  rotation_x = rotation_x_temp;
  rotation_y += time().time_scale() * (rotation_y_temp - rotation_y) / 3;
  rotation_y = clamp(rotation_y, minimum_y, maximum_y);
  rotation_x = clamp(rotation_x, minimum_x, maximum_x);
  transform().set_rotation(
      slerp(transform().rotation(), Quat::euler(rotation_y, rotation_x, 0), dt * 100));
  if (rotation_x_temp == start_x_rot_value) {
    mission_state().ignore_look_limits = true;
    minimum_x = x_min_limit;
    maximum_x = x_max_limit;
    minimum_y = y_min_limit;
    maximum_y = y_max_limit;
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
  if (!gui || gui->mode() != HudMode::Playing) return;
  const float dt = time().fixed_delta();
  if (!mission_state().ignore_look_limits) {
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
      const Camera* cam = Camera::main(world());
      if (!cam) {
        if (!warned_no_camera_) log("main camera is not found: the view does not turn");
        warned_no_camera_ = true;
        continue;
      }
      sensitivity_x = sensitivity_y = cam->field_of_view / 600.0f;
      const float rx = static_cast<float>(Random::range(-10, 10));
      noise_delta_x += scale * ((noise_x * std::cos(t) * rx / 5) - noise_delta_x) / 100;
      rotation_x_temp +=
          touch.delta_position.x * sensitivity_x * process_state().look_sensitivity + noise_delta_x;
      rotation_x += scale * (rotation_x_temp - rotation_x) / 3;
      rotation_x = clamp(rotation_x, minimum_x, maximum_x);
      const float ry = static_cast<float>(Random::range(-10, 10));
      noise_delta_y += scale * ((noise_y * std::sin(t) * ry / 5) - noise_delta_y) / 100;
      rotation_y_temp +=
          touch.delta_position.y * sensitivity_y * process_state().look_sensitivity + noise_delta_y;
      rotation_y += scale * (rotation_y_temp - rotation_y) / 3;
      rotation_y = clamp(rotation_y, minimum_y, maximum_y);
      transform().set_rotation(
          slerp(transform().rotation(), Quat::euler(-rotation_y, rotation_x, 0), dt * 9));
    }
    if (touch.phase == TouchPhase::Ended && touch.finger_id == finger_id) finger_id = -1;
  }
  rotation_x_temp = clamp(rotation_x_temp, x_min_limit, x_max_limit);
  rotation_y_temp = clamp(rotation_y_temp, y_min_limit, y_max_limit);
}

CORVANE_REGISTER_COMPONENT(TouchLook);

}  // namespace corvane::game
