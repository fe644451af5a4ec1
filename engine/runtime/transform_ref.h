#pragma once
// A field that refers to another object's transform, held by the object's handle.
#include "engine/runtime/handle.h"

namespace corvane {

class GameObject;
class Transform;

class TransformRef {
 public:
  TransformRef() = default;
  TransformRef(Ref<GameObject> object) : object_(object) {}
  TransformRef(Transform* transform);

  Transform* get() const;
  Transform* operator->() const { return get(); }
  Transform& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  Ref<GameObject> object() const { return object_; }
  friend bool operator==(const TransformRef& a, const TransformRef& b) {
    return a.object_ == b.object_;
  }

 private:
  Ref<GameObject> object_;
};

}  // namespace corvane
