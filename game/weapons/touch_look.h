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
  // A full right stick turns as a mouse moving this fast would.
  static constexpr float kStickPixelsPerSecond = 1500.0f;
  static void describe(ComponentDescriber<TouchLook>& d);

  enum RotationAxes : int32_t { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

  // Authored: content fields, in registration order.
  RotationAxes axes = MouseXAndY;
  float sensitivity_x = 15, sensitivity_y = 15;
  float minimum_x = -360, maximum_x = 360;
  float minimum_y = -60, maximum_y = 60;
  float noise_x = 0.1f, noise_y = 0.1f;
  // The fire button's element; its RectTransform gives the area.
  Ref<GameObject> shoot_tex;

  float rotation_x() const { return rotation_x_; }
  float rotation_y() const { return rotation_y_; }
  float rotation_x_temp() const { return rotation_x_temp_; }
  float rotation_y_temp() const { return rotation_y_temp_; }
  float x_min_limit() const { return x_min_limit_; }
  float x_max_limit() const { return x_max_limit_; }
  // The touch that looks, -1 while none does.
  int32_t finger_id() const { return finger_id_; }

 protected:
  void awake() override;
  void start() override;
  void fixed_update() override;

 private:
  void start_swing(float dt);
  void mouse_look();
  bool on_shoot_tex(Vec2 position) const;
  float rotation_y_ = 0, rotation_x_ = 0;
  float rotation_x_temp_ = 0, rotation_y_temp_ = 0;
  float noise_delta_x_ = 0, noise_delta_y_ = 0;
  float start_x_rot_value_ = 35;
  float x_max_limit_ = 360, x_min_limit_ = -360;
  float y_min_limit_ = -60, y_max_limit_ = 60;
  Ref<MissionHud> gui_script_;
  int32_t finger_id_ = -1;
  bool warned_no_camera_ = false;
};

constexpr auto enum_names(TouchLook::RotationAxes) {
  using enum TouchLook::RotationAxes;
  return std::to_array<EnumName<TouchLook::RotationAxes>>(
      {{MouseXAndY, "MouseXAndY"}, {MouseX, "MouseX"}, {MouseY, "MouseY"}});
}

}  // namespace corvane::game
