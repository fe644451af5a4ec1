/*
 * Forwards a component's calls to its owner's world, which carries out messages, delayed calls,
 * routines and destruction. The one decision made here is about enabling: set_enabled records the
 * flag, and calls the world only when the change can take effect at once. Apart from that method
 * and is_active_and_enabled, whatever reaches the owner reads owner_ unchecked, so the component
 * must be attached to an object first.
 */
#include "engine/runtime/component.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/registry.h"
#include "engine/runtime/world.h"

namespace corvane {

const Kinship& Component::kinship_of(const ComponentType& type) {
  return type.kinship;
}

Transform& Component::transform() const {
  return owner_->transform();
}
World& Component::world() const {
  return owner_->world();
}
const Time& Component::time() const {
  return owner_->world().time();
}

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  GameObject::structure_changed();
  // Until the object is built and the component has awoken, only the flag changes. The same holds
  // below for an inactive object, whose components are neither enabled nor disabled in the world.
  if (destroyed_ || !owner_ || owner_->constructing_ || !awoken_) return;
  if (!owner_->active_in_hierarchy()) return;
  if (enabled)
    world().enable_component(*this);
  else
    world().disable_component(*this);
}

bool Component::is_active_and_enabled() const {
  return !destroyed_ && enabled_ && owner_ && owner_->active_in_hierarchy();
}

void Component::send(Name message, const Value& arg, SendMode mode) {
  world().send(*owner_, message, arg, mode);
}
void Component::send(GameObject& target, Name message, const Value& arg, SendMode mode) {
  world().send(target, message, arg, mode);
}

void Component::invoke(Name operation, float seconds) {
  world().invoke(*this, operation, seconds);
}
void Component::invoke_repeating(Name operation, float seconds, float repeat_every) {
  world().invoke(*this, operation, seconds, repeat_every < 0 ? 0 : repeat_every);
}
void Component::cancel_invoke(Name operation) {
  world().cancel_invoke(*this, operation);
}
void Component::cancel_invoke() {
  world().cancel_all_invokes(*this);
}
bool Component::is_invoking(Name operation) const {
  return world().is_invoking(*this, operation);
}

RoutineHandle Component::start_routine(Routine routine, Name name) {
  return world().start_routine(*this, std::move(routine), name);
}
void Component::stop_routine(RoutineHandle handle) {
  world().stop_routine(handle);
}
void Component::stop_routine(Name name) {
  world().stop_routines(*this, name);
}
void Component::stop_all_routines() {
  world().stop_routines(*this);
}

void Component::destroy() {
  world().destroy(*this);
}

}  // namespace corvane
