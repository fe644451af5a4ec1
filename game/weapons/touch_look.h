#pragma once
// Touch look: every dragging finger except the one on the fire button turns the view, slower
// when zoomed. At mission start it swings to the level's start heading, then keeps the view
// inside the level's limits. Runs in the physics step, where touches are latched.
#include <cstdint>

#include "engine/runtime/registry.h"
#include "game/core/game_state.h"

namespace corvane::game {

class MissionHud;

class TouchLook : public Component {
  CORVANE_COMPONENT_AS(TouchLook, "MouseLook")
 public:
  static void describe(ComponentDescriber<TouchLook>& d);

  enum RotationAxes : int32_t { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

  RotationAxes axes = MouseXAndY;
  float sensitivity_x = 15, sensitivity_y = 15;
  float minimum_x = -360, maximum_x = 360;
  float minimum_y = -60, maximum_y = 60;
  float rotation_y = 0, rotation_x = 0;
  float rotation_x_temp = 0, rotation_y_temp = 0;
  float noise_x = 0.1f, noise_y = 0.1f;
  float noise_delta_x = 0, noise_delta_y = 0;
  float start_x_rot_value = 35;
  float x_max_limit = 360, x_min_limit = -360;
  float y_min_limit = -60, y_max_limit = 60;
  Ref<MissionHud> gui_script;
  // The fire button's element; its RectTransform gives the area.
  Ref<GameObject> shoot_tex;
  int32_t finger_id = -1;

 protected:
  void awake() override;
  void start() override;
  void fixed_update() override;

 private:
  void start_swing(float dt);
  bool on_shoot_tex(Vec2 position) const;
  bool warned_no_camera_ = false;
};

constexpr auto enum_names(TouchLook::RotationAxes) {
  using enum TouchLook::RotationAxes;
  return std::to_array<EnumName<TouchLook::RotationAxes>>(
      {{MouseXAndY, "MouseXAndY"}, {MouseX, "MouseX"}, {MouseY, "MouseY"}});
}

}  // namespace corvane::game
