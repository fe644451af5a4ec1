/*
 * Turns the view from finger drags, a captured mouse and the right stick, after an opening swing
 * to the level's start heading. Input adds up in rotation_x_temp_ and rotation_y_temp_, the target
 * angles; rotation_x_ and rotation_y_ follow them, eased for touch and at once for mouse and
 * stick. awake() clears the shared ignore_look_limits flag, start() loads the limits, and
 * fixed_update() runs start_swing() until the swing sets that flag. Nothing turns until the HUD is
 * in Playing mode.
 */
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
#include "game/core/input_keys.h"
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
  start_x_rot_value_ = 35;
}

void TouchLook::start() {
  const LevelLayout* layout = nullptr;
  if (GameObject* env = world().find_with_tag(tags::env))
    layout = env->get_component<LevelLayout>();
  // The layout's vector holds the greatest heading in x, the least in y and the start heading in
  // z.
  if (layout) {
    x_max_limit_ = layout->rot_x_limits.x;
    x_min_limit_ = layout->rot_x_limits.y;
    start_x_rot_value_ = layout->rot_x_limits.z;
  } else {
    // Without a level layout the whole turn is free and the swing goes to heading 0.
    log("env is not found: look limits are the defaults");
    x_min_limit_ = -360;
    x_max_limit_ = 360;
    start_x_rot_value_ = 0;
  }
  // The authored pitch limits are put aside before the swing's own range, 0 to 40 degrees and a
  // free turn, overwrites the working fields. start_swing() puts the level's limits back when it
  // ends.
  y_min_limit_ = minimum_y;
  y_max_limit_ = maximum_y;
  minimum_y = 0;
  maximum_y = 40;
  minimum_x = -360;
  maximum_x = 360;
  if (GameObject* hud = world().find_with_tag(tags::ingamegui))
    gui_script_ = Ref<MissionHud>(hud->get_component<MissionHud>());
}

void TouchLook::start_swing(float dt) {
  // The swing turns 300 degrees a second: with a step of 0.02 s that is 6 degrees, so a start
  // heading of 35 takes six steps from 0.
  rotation_x_temp_ = move_towards(rotation_x_temp_, start_x_rot_value_, dt * 300);
  rotation_x_ = rotation_x_temp_;
  rotation_y_ += time().time_scale() * (rotation_y_temp_ - rotation_y_) / 3;
  rotation_y_ = clamp(rotation_y_, minimum_y, maximum_y);
  rotation_x_ = clamp(rotation_x_, minimum_x, maximum_x);
  transform().set_rotation(
      slerp(transform().rotation(), Quat::euler(rotation_y_, rotation_x_, 0), dt * 100));
  // The exact compare relies on move_towards landing on its target in the last step. Setting the
  // flag hands the following steps to the input code.
  if (rotation_x_temp_ == start_x_rot_value_) {
    mission_state().ignore_look_limits = true;
    minimum_x = x_min_limit_;
    maximum_x = x_max_limit_;
    minimum_y = y_min_limit_;
    maximum_y = y_max_limit_;
  }
}

bool TouchLook::on_shoot_tex(Vec2 position) const {
  const GameObject* button = shoot_tex.get();
  if (!button || !button->active_in_hierarchy()) return false;
  const auto* rect = button->get_component<RectTransform>();
  return rect && rect->screen_rect().contains(position);
}

void TouchLook::fixed_update() {
  const MissionHud* gui = gui_script_.get();
  if (!gui || gui->mode() != HudMode::Playing) return;
  const float dt = time().fixed_delta();
  if (!mission_state().ignore_look_limits) {
    start_swing(dt);
    return;
  }
  const int count = Input::touch_count();
  // finger_id_ is the finger that went down on the fire button, and its drags are left out of the
  // look. Clearing it when no touch is left covers an end that was not seen.
  if (count == 0) finger_id_ = -1;
  const float scale = time().time_scale();
  const float t = static_cast<float>(time().time());
  for (int i = 0; i < count; ++i) {
    const Touch touch = Input::get_touch(i);
    if (touch.phase == TouchPhase::Began && finger_id_ == -1 && on_shoot_tex(touch.position))
      finger_id_ = touch.finger_id;
    if (touch.phase == TouchPhase::Moved && touch.finger_id != finger_id_ && axes == MouseXAndY) {
      const Camera* cam = Camera::main(world());
      if (!cam) {
        if (!warned_no_camera_) log("main camera is not found: the view does not turn");
        warned_no_camera_ = true;
        continue;
      }
      // A 60 degree field of view gives 0.1 degrees per pixel and a zoomed 15 gives 0.025. The
      // authored sensitivities are overwritten here.
      sensitivity_x = sensitivity_y = cam->field_of_view / 600.0f;
      const float rx = static_cast<float>(Random::range(-10, 10));
      noise_delta_x_ += scale * ((noise_x * std::cos(t) * rx / 5) - noise_delta_x_) / 100;
      rotation_x_temp_ +=
          touch.delta_position.x * sensitivity_x * process_state().look_sensitivity +
          noise_delta_x_;
      // Each moved touch closes a third of the gap to the target at time scale 1: a view 9 degrees
      // behind is then 6 behind.
      rotation_x_ += scale * (rotation_x_temp_ - rotation_x_) / 3;
      rotation_x_ = clamp(rotation_x_, minimum_x, maximum_x);
      const float ry = static_cast<float>(Random::range(-10, 10));
      noise_delta_y_ += scale * ((noise_y * std::sin(t) * ry / 5) - noise_delta_y_) / 100;
      rotation_y_temp_ +=
          touch.delta_position.y * sensitivity_y * process_state().look_sensitivity +
          noise_delta_y_;
      rotation_y_ += scale * (rotation_y_temp_ - rotation_y_) / 3;
      rotation_y_ = clamp(rotation_y_, minimum_y, maximum_y);
      transform().set_rotation(
          slerp(transform().rotation(), Quat::euler(-rotation_y_, rotation_x_, 0), dt * 9));
    }
    if (touch.phase == TouchPhase::Ended && touch.finger_id == finger_id_) finger_id_ = -1;
  }
  // Holding the targets to the limits keeps a drag past the edge from piling up turn that would
  // have to be dragged back first.
  rotation_x_temp_ = clamp(rotation_x_temp_, x_min_limit_, x_max_limit_);
  rotation_y_temp_ = clamp(rotation_y_temp_, y_min_limit_, y_max_limit_);
  mouse_look();
}

// A captured mouse turns the view at once, with no easing or wobble: a desktop player expects
// the view to stop where the hand stops. Its motion is latched per step, so no frame rate
// loses or doubles any of it.
// The right stick is a turning speed, read each fixed step, so it turns alike at any frame rate.
void TouchLook::mouse_look() {
  Vec2 m = Input::mouse_motion();
  const Vec2 stick = look_stick();
  // Without this return, a step with no mouse or stick input would still snap the view to its
  // targets and undo the touch easing.
  if (m == Vec2{} && stick == Vec2{}) return;
  const Camera* cam = Camera::main(world());
  if (!cam) return;
  // The stick is a rate, so it takes the step's length: full tilt for 0.02 s adds 30 pixels. Mouse
  // motion is already a distance.
  m += stick * (kStickPixelsPerSecond * time().fixed_delta());
  const float per_pixel = cam->field_of_view / 600.0f * process_state().look_sensitivity;
  rotation_x_temp_ = clamp(rotation_x_temp_ + m.x * per_pixel, x_min_limit_, x_max_limit_);
  const float dy = process_state().invert_look_y ? -m.y : m.y;
  rotation_y_temp_ = clamp(rotation_y_temp_ + dy * per_pixel, y_min_limit_, y_max_limit_);
  rotation_x_ = clamp(rotation_x_temp_, minimum_x, maximum_x);
  rotation_y_ = clamp(rotation_y_temp_, minimum_y, maximum_y);
  transform().set_rotation(Quat::euler(-rotation_y_, rotation_x_, 0));
}

CORVANE_REGISTER_COMPONENT(TouchLook);

}  // namespace corvane::game
