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

  Ref<GunHolder> gun_holder;
  Ref<MissionHud> gui_script;
  // The in-mission store, reached by its operations.
  Ref<Component> store_script;
  float native_width = 1280, native_height = 800;
  float rx = 1, ry = 1;

  void shoot_pressed();
  void zoom_pressed();

 protected:
  void awake() override;
  void start() override;
};

}  // namespace corvane::game
