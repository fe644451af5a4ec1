#pragma once
// The player's fire input, beside the weapon holder: the HUD's fire and zoom controls call it.
#include "engine/runtime/registry.h"

namespace corvane::game {

class GunHolder;
class MissionHud;

class FireInput : public Component {
  CORVANE_COMPONENT_AS(FireInput, "FPSInputController")
 public:
  static void describe(ComponentDescriber<FireInput>& d);

  // Authored: content fields, in registration order.
  float native_width = 1280, native_height = 800;

  void shoot_pressed();
  void zoom_pressed();

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  Ref<GunHolder> gun_holder_;
  Ref<MissionHud> gui_script_;
  // The in-mission store, reached by its operations.
  float rx_ = 1, ry_ = 1;
};

}  // namespace corvane::game
