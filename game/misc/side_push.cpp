/*
 * Applies a sideways force on start and on every update until the body turns kinematic, which a
 * routine invoked by name brings about.
 */
#include "game/misc/side_push.h"

#include "engine/physics/rigidbody.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/transform.h"

namespace corvane::game {
namespace {
const Name kMakeKinematics{"make_kinematics"};
}

void SidePush::describe(ComponentDescriber<SidePush>& d) {
  d.field<&SidePush::force>("force");
  d.op<&SidePush::make_kinematics>("make_kinematics");
}
CORVANE_REGISTER_COMPONENT(SidePush);

void SidePush::push() {
  auto* body = game_object().get_component<Rigidbody>();
  if (!body || body->is_kinematic) return;
  // With kStartForce the two minus signs cancel, giving a force of 7 along right().
  body->add_force(-transform().right() * force);
}

void SidePush::start() {
  force = kStartForce;
  push();
  invoke(kMakeKinematics, kKinematicAfter);
}

void SidePush::update() {
  push();
}

Routine SidePush::make_kinematics() {
  Ref<SidePush> self(this);
  co_await wait_seconds(kKinematicWait);
  // The object may have been destroyed during the wait, so the handle is checked before use.
  if (!self) co_return;
  if (auto* body = self->game_object().get_component<Rigidbody>()) body->is_kinematic = true;
}

}  // namespace corvane::game
