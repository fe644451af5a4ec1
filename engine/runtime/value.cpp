/*
 * Tags a Value built from an object or component pointer, and gives every value type a fixed
 * lowercase label.
 */
#include "engine/runtime/value.h"

#include "engine/runtime/component.h"
#include "engine/runtime/game_object.h"

namespace corvane {

// The tag is set without looking at v, so a null pointer still gives an Object value, not None.
Value::Value(GameObject* v) : type_(ValueType::Object), object_(v) {}
Value::Value(Component* v) : type_(ValueType::Component), component_(v) {}

std::string_view value_type_name(ValueType t) {
  switch (t) {
    case ValueType::None:
      return "none";
    case ValueType::Int:
      return "int";
    case ValueType::Float:
      return "float";
    case ValueType::Bool:
      return "bool";
    case ValueType::String:
      return "string";
    case ValueType::Vec3:
      return "vec3";
    case ValueType::Object:
      return "object";
    case ValueType::Component:
      return "component";
  }
  // Reached only by a number that matches no case above.
  return "?";
}

}  // namespace corvane
