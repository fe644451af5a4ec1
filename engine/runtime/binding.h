#pragma once
// A call bound in content: a target object, an operation name and an optional argument.
// Buttons, sliders and toggles keep lists of these. In JSON:
//   {"target": "HUD/pause_panel", "operation": "resume", "argument": 3}
// "argument" is optional (int, float, bool, string or [x,y,z]).
#include <string>

#include "engine/runtime/handle.h"
#include "engine/runtime/name.h"
#include "engine/runtime/value.h"
#include "engine/runtime/vector.h"

namespace corvane {

class GameObject;

// A message argument that owns its text, for storage in content.
struct StoredValue {
  ValueType type = ValueType::None;
  int32_t i = 0;
  float f = 0;
  bool b = false;
  std::string s;
  Vec3 v{};

  Value view() const;
};

struct Binding {
  Ref<GameObject> target;
  Name operation;
  StoredValue argument;

  // Sends the operation to the target with the stored argument, or with `fallback` when the
  // binding has none (a slider passes its new value). Returns whether a handler ran.
  bool fire(const Value& fallback = {}) const;
};

}  // namespace corvane
