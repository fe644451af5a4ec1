/*
 * Spawns markers at the main camera and gives them enemy soldiers to fly to. custom_start finds
 * the camera first, because send_hint_effect takes the spawn point from it. Once a marker has its
 * soldier it moves by itself, and nothing here keeps track of it.
 */
#include "game/tutorial/enemy_hints.h"

#include <vector>

#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/transform.h"
#include "engine/runtime/world.h"
#include "game/core/game_state.h"
#include "game/core/lookups.h"
#include "game/core/names.h"

namespace corvane::game {

void EnemyHints::describe(ComponentDescriber<EnemyHints>& d) {
  d.field<&EnemyHints::should_show_help>("should_show_help")
      .field<&EnemyHints::main_camera_obj>("main_camera_obj")
      .field<&EnemyHints::enemy_hint_obj>("enemy_hint_obj");
  d.op<&EnemyHints::custom_start>("custom_start").op<&EnemyHints::stop_help>("stop_help");
}
CORVANE_REGISTER_COMPONENT(EnemyHints);

void EnemyHints::custom_start() {
  main_camera_obj = Ref<GameObject>(main_camera_object(world()));
  // The limit is inclusive: level 3 still gets markers, level 4 gets none.
  if (process_state().level_no <= kLastLevelWithHints) send_hint_effect();
}

void EnemyHints::send_hint_effect() {
  static const Name kGetEnemyObj{"get_enemy_obj"};
  GameObject* camera = main_camera_obj.get();
  if (!camera) {
    log("tut_manager: no main camera; no enemy hints");
    return;
  }
  std::vector<GameObject*> soldiers;
  world().find_all_with_tag(tags::enemy_soldier, soldiers);
  int sent = 0;
  for (GameObject* soldier : soldiers) {
    GameObject* marker = instantiate_template(world(), enemy_hint_obj,
                                              camera->transform().position(), Quat::identity());
    // A failed spawn ends the loop, as the other soldiers would use the same template. Markers
    // already sent stay, but the summary is not logged.
    if (!marker) return;  // logged by the template call
    // A marker without a target destroys itself in its update, so it is given one straight after
    // it is made.
    send(*marker, kGetEnemyObj, Value(Ref<GameObject>(soldier)));
    ++sent;
  }
  log("tutorial: enemy hints for " + std::to_string(sent) + " soldiers");
}

void EnemyHints::stop_help() {
  should_show_help = false;
  game_object().set_active(false);
}

}  // namespace corvane::game
