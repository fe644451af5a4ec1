/*
 * Turns a stored binding into a live message: picks the argument, sends the operation through the
 * target's world and reports whether anything handled it.
 */
#include "engine/runtime/binding.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/world.h"

namespace corvane {

Value StoredValue::view() const {
  switch (type) {
    case ValueType::Int:
      return Value(i);
    case ValueType::Float:
      return Value(f);
    case ValueType::Bool:
      return Value(b);
    case ValueType::String:
      return Value(std::string_view(s));
    case ValueType::Vec3:
      return Value(v);
    default:
      return {};
  }
}

bool Binding::fire(const Value& fallback) const {
  GameObject* o = target.get();
  if (!o) {
    log_engine("runtime", "binding \"" + std::string(operation.str()) + "\" has no live target");
    return false;
  }
  // The stored argument wins: a slider passing 0.5 to a binding that stores 3 sends 3.
  Value arg = argument.type == ValueType::None ? fallback : argument.view();
  return o->world().send(*o, operation, arg, SendMode::RequireReceiver) > 0;
}

}  // namespace corvane
