/*
 * Keeps the list of registered component types and looks them up by name. The registry stores
 * addresses only, so each record has to outlive it, as the static ones from type_of do.
 */
#include "engine/runtime/registry.h"

#include "engine/runtime/log.h"

namespace corvane {

std::string_view field_kind_name(FieldKind k) {
  switch (k) {
    case FieldKind::Int:
      return "int";
    case FieldKind::Enum:
      return "enum";
    case FieldKind::Float:
      return "float";
    case FieldKind::Bool:
      return "bool";
    case FieldKind::String:
      return "string";
    case FieldKind::Vec2:
      return "vec2";
    case FieldKind::Vec3:
      return "vec3";
    case FieldKind::Color:
      return "colour";
    case FieldKind::Curve:
      return "curve";
    case FieldKind::Object:
      return "object";
    case FieldKind::Transform:
      return "transform";
    case FieldKind::Component:
      return "component";
    case FieldKind::Asset:
      return "asset";
    case FieldKind::Binding:
      return "binding";
    case FieldKind::List:
      return "list";
  }
  return "?";
}

Registry& Registry::instance() {
  // Built on first call, so registrations run by static initializers work in whatever order the
  // files start up.
  static Registry registry;
  return registry;
}

void Registry::add(const ComponentType& type) {
  for (const ComponentType* t : types_) {
    // Adding the same record again does nothing; a different record with a taken name is logged
    // and dropped, so the first one stays.
    if (t == &type) return;
    if (t->name == type.name) {
      log_engine("runtime", "two component types are both named " + std::string(type.name));
      return;
    }
  }
  types_.push_back(&type);
}

const ComponentType* Registry::find(std::string_view type_name) const {
  for (const ComponentType* t : types_)
    if (t->name == type_name) return t;
  return nullptr;
}

std::vector<const ComponentType*> Registry::types() const {
  // Sorts a copy, leaving the registration order untouched.
  std::vector<const ComponentType*> out = types_;
  std::sort(out.begin(), out.end(),
            [](const ComponentType* a, const ComponentType* b) { return a->name < b->name; });
  return out;
}

}  // namespace corvane
