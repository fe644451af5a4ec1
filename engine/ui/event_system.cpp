#include "engine/ui/event_system.h"

#include "engine/runtime/world.h"
#include "engine/ui/ui_system.h"

namespace corvane {

namespace {
// Never creates the system: game code may ask from inside a physics callback.
UiSystem* ui() {
  World* w = World::current();
  return w ? w->find_system<UiSystem>() : nullptr;
}
}  // namespace

Ref<GameObject> EventSystem::current_selected() {
  UiSystem* u = ui();
  return u ? u->selected() : Ref<GameObject>();
}

void EventSystem::set_selected(Ref<GameObject> object) {
  if (UiSystem* u = ui()) u->set_selected(object);
}

bool EventSystem::is_pointer_over_ui(int finger) {
  UiSystem* u = ui();
  return u && u->is_pointer_over_ui(finger);
}

bool EventSystem::is_pressed(const GameObject& object) {
  UiSystem* u = ui();
  return u && u->is_pressed(object);
}

}  // namespace corvane
