/*
 * Looks up the transform through the object's handle on each call, giving null when the handle
 * yields no object.
 */
#include "engine/runtime/transform_ref.h"

#include "engine/runtime/game_object.h"

namespace corvane {

TransformRef::TransformRef(Transform* transform)
    : object_(transform ? &transform->game_object() : nullptr) {}

Transform* TransformRef::get() const {
  GameObject* o = object_.get();
  return o ? &o->transform() : nullptr;
}

}  // namespace corvane
