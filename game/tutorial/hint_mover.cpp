/*
 * Flies the object to a target handed over by message, then destroys it. The target must be set
 * before the first update, because an update that finds none destroys the object at once. The same
 * test covers a soldier that disappears during the flight.
 */
#include "game/tutorial/hint_mover.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/transform.h"
#include "engine/runtime/world.h"

namespace corvane::game {

void HintMover::describe(ComponentDescriber<HintMover>& d) {
  d.field<&HintMover::enemy_player>("enemy_player").field<&HintMover::speed>("speed");
  d.op<&HintMover::get_enemy_obj>("get_enemy_obj");
}
CORVANE_REGISTER_COMPONENT(HintMover);

void HintMover::get_enemy_obj(Ref<GameObject> enemy_to_reach) {
  enemy_player = enemy_to_reach;
}

void HintMover::update() {
  GameObject* target = enemy_player.get();
  if (!target) {
    world().destroy(game_object());
    return;
  }
  // Read again on each update, so a moving soldier is followed. At speed 25 and a 0.02 s frame,
  // the step limit is 0.5 units.
  const Vec3 goal = target->transform().position();
  // The marker's own spin would turn its children, so it moves in world space.
  transform().set_position(move_towards(transform().position(), goal, speed * time().delta()));
  transform().rotate({kSpinDegreesPerSecond * time().delta(), 0, 0});
  if (transform().position() == goal) world().destroy(game_object());
}

}  // namespace corvane::game
