#pragma once
// Points out the enemies on the first three levels: at the start of play ("custom_start") a
// marker flies from the camera to every enemy soldier on the field.
#include "engine/runtime/registry.h"
#include "game/core/templates.h"

namespace corvane::game {

class EnemyHints : public Component {
  CORVANE_COMPONENT_AS(EnemyHints, "tut_manager")
 public:
  static void describe(ComponentDescriber<EnemyHints>& d);
  static constexpr int32_t kLastLevelWithHints = 3;

  // Authored: content fields, in registration order.
  bool should_show_help = true;
  Ref<GameObject> main_camera_obj;
  TemplateRef enemy_hint_obj;  // the marker, carrying hint_mover

  void custom_start();
  void stop_help();

 private:
  void send_hint_effect();
};

}  // namespace corvane::game
