#include "game/core/lookups.h"

#include <vector>

#include "engine/runtime/registry.h"
#include "game/core/names.h"

namespace corvane::game {

GameObject* main_camera_object(World& world) {
  return world.find_with_tag(tags::MainCamera);
}

bool send_to_tagged(World& world, Name tag, Name message, const Value& arg) {
  GameObject* target = world.find_with_tag(tag);
  if (!target) return false;
  world.send(*target, message, arg);
  return true;
}

bool send_to_main_camera(World& world, Name message, const Value& arg) {
  return send_to_tagged(world, tags::MainCamera, message, arg);
}

namespace {
Component* search(GameObject& object, std::string_view type_name) {
  if (object.destroyed() || !object.active_in_hierarchy()) return nullptr;
  if (Component* c = object.get_component(type_name)) return c;
  for (GameObject* child : object.children())
    if (Component* c = search(*child, type_name)) return c;
  return nullptr;
}
}  // namespace

Component* find_component_by_type_name(World& world, std::string_view type_name) {
  std::vector<GameObject*> roots;
  world.roots(roots);
  for (GameObject* root : roots)
    if (Component* c = search(*root, type_name)) return c;
  return nullptr;
}

}  // namespace corvane::game
