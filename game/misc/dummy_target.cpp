/*
 * Takes damage calls and logs a fixed text; the amount is ignored and no health is kept.
 */
#include "game/misc/dummy_target.h"

#include "engine/runtime/log.h"

namespace corvane::game {

void DummyTarget::describe(ComponentDescriber<DummyTarget>& d) {
  d.op<&DummyTarget::damage>("damage");
}
CORVANE_REGISTER_COMPONENT(DummyTarget);

void DummyTarget::damage(int32_t) {
  log("I got damage");
}

}  // namespace corvane::game
