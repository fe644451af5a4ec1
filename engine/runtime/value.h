/*
 * Carries one value of a handful of kinds, or none, with a tag that says which. Each constructor
 * sets the tag together with the member that holds the data, and the accessors return their member
 * without looking at the tag, so type() has to be checked before reading.
 */
#pragma once
// The one optional argument of a named message.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/runtime/handle.h"
#include "engine/runtime/vector.h"

namespace corvane {

class GameObject;
class Component;

enum class ValueType : uint8_t { None, Int, Float, Bool, String, Vec3, Object, Component };

std::string_view value_type_name(ValueType t);

// String arguments are views: a message is synchronous, so the text outlives the call.
class Value {
 public:
  Value() = default;
  Value(int32_t v) : type_(ValueType::Int), i_(v) {}
  Value(float v) : type_(ValueType::Float), f_(v) {}
  // Narrowed to float, so a double and a float arrive as the same type.
  Value(double v) : type_(ValueType::Float), f_(static_cast<float>(v)) {}
  Value(bool v) : type_(ValueType::Bool), b_(v) {}
  // Without this overload a literal would convert to bool in preference to a string view. The
  // pointer must not be null, since its length is measured here.
  Value(const char* v) : type_(ValueType::String), s_(v) {}
  Value(std::string_view v) : type_(ValueType::String), s_(v) {}
  Value(const std::string& v) : type_(ValueType::String), s_(v) {}
  Value(const Vec3& v) : type_(ValueType::Vec3), v_(v) {}
  Value(Ref<GameObject> v) : type_(ValueType::Object), object_(v) {}
  Value(GameObject* v);
  Value(Ref<Component> v) : type_(ValueType::Component), component_(v) {}
  Value(Component* v);

  ValueType type() const { return type_; }
  bool is_none() const { return type_ == ValueType::None; }
  int32_t as_int() const { return i_; }
  float as_float() const { return f_; }
  bool as_bool() const { return b_; }
  std::string_view as_string() const { return s_; }
  const Vec3& as_vec3() const { return v_; }
  Ref<GameObject> as_object() const { return object_; }
  Ref<Component> as_component() const { return component_; }

 private:
  ValueType type_ = ValueType::None;
  // These three share storage, so only the one named by type_ holds a meaningful value.
  union {
    int32_t i_ = 0;
    float f_;
    bool b_;
  };
  Vec3 v_{};
  std::string_view s_;
  Ref<GameObject> object_;
  Ref<Component> component_;
};

}  // namespace corvane
