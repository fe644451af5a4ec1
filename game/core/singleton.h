#pragma once
// Base for components the process holds exactly one of. The instance is a handle, so a
// destroyed one reads as absent and is found or made again on the next read.
#include <string>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/handle.h"
#include "engine/runtime/log.h"
#include "engine/runtime/world.h"

namespace corvane::game {

template <class T>
class Singleton : public Component {
 public:
  // The live instance: adopted from the scene when there is exactly one, else made fresh (and
  // kept across scene loads). Null only when there is no world to put it in.
  static T* instance() {
    if (T* live = instance_.get()) return live;
    World* world = World::current();
    if (!world) {
      log(std::string("No world to hold ") + std::string(T::kTypeName));
      return nullptr;
    }
    std::vector<T*> found;
    world->find_objects_of_type<T>(found);
    if (found.size() == 1) {
      found[0]->game_object().set_name(std::string(T::kTypeName));
      instance_ = Ref<T>(found[0]);
      return found[0];
    }
    if (found.size() > 1) {
      log("You have more than one " + std::string(T::kTypeName) +
          " in the scene. You only need 1, it's a singleton!");
      for (T* each : found) world->destroy(each->game_object());
    }
    GameObject& holder = world->create_object(std::string(T::kTypeName));
    holder.set_keep_across_scenes(true);
    T* made = holder.add_component<T>();
    instance_ = Ref<T>(made);
    return made;
  }
  static void set_instance(T* value) { instance_ = Ref<T>(value); }

 private:
  static inline Ref<T> instance_;
};

}  // namespace corvane::game
