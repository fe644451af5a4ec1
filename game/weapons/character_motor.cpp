/*
 * Moves the character controller on the same object by the stored direction, scaled by max_speed
 * and the boost, and reads that controller's velocity back.
 */
#include "game/weapons/character_motor.h"

#include "engine/physics/character_controller.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/time.h"

namespace corvane::game {

void CharacterMotor::describe(ComponentDescriber<CharacterMotor>& d) {
  d.field<&CharacterMotor::max_speed>("max_speed");
}

Vec3 CharacterMotor::velocity() const {
  const auto* body = game_object().get_component<CharacterController>();
  return body ? body->velocity() : Vec3{};
}

void CharacterMotor::update() {
  if (input_move_direction_ == Vec3{}) return;
  // A unit direction at speed 4, boost 1 and a 0.02 s frame moves 0.08 units.
  if (auto* body = game_object().get_component<CharacterController>())
    body->move(input_move_direction_ * (max_speed * boost_ * time().delta()));
}

CORVANE_REGISTER_COMPONENT(CharacterMotor);

}  // namespace corvane::game
