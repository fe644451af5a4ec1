/*
 * Generates the JSON Schema for scene and template files from the registered component types,
 * their fields and the asset kinds. generate_schema collects named definitions and refers to them
 * by $ref, which lets nodes nest and keeps shared shapes in one place. Field descriptions become
 * schemas through one path, used both for whole components and for template overrides. The result
 * is a snapshot: component types must be registered before the call to appear in it.
 */
#include "engine/scenes/schema.h"

#include <limits>

#include "engine/runtime/asset_kinds.h"
#include "engine/runtime/registry.h"

namespace corvane {

namespace {

using nlohmann::json;

// The name is not checked here, so each one used needs an entry of the same spelling in $defs.
// Entries may be added in any order, since references are resolved by whoever reads the schema.
json def_ref(std::string_view def) {
  return json{{"$ref", "#/$defs/" + std::string(def)}};
}

json numbers(size_t lo, size_t hi) {
  return json{
      {"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", lo}, {"maxItems", hi}};
}

// Content writes the int; each allowed one carries its name as the title.
json enum_schema(const EnumInfo& info) {
  // oneOf accepts a value only when exactly one choice matches, so the values of an enum must be
  // distinct.
  json choices = json::array();
  for (const EnumValue& e : info.values)
    choices.push_back(json{{"const", e.value}, {"title", std::string(e.name)}});
  return json{{"type", "integer"}, {"oneOf", choices}};
}

// The kind is a separate argument so that a list field can ask for the schema of its elements
// while the target and enum details still come from the field.
json value_schema(const FieldInfo& f, FieldKind kind) {
  const std::string_view target = f.target_name;
  switch (kind) {
    case FieldKind::Int:
      return json{{"type", "integer"},
                  {"minimum", std::numeric_limits<int32_t>::min()},
                  {"maximum", std::numeric_limits<int32_t>::max()}};
    case FieldKind::Enum:
      // Without enum details any integer passes.
      return f.enumeration ? enum_schema(*f.enumeration) : json{{"type", "integer"}};
    case FieldKind::Float:
      return json{{"type", "number"}};
    case FieldKind::Bool:
      return json{{"type", "boolean"}};
    case FieldKind::String:
      return json{{"type", "string"}};
    case FieldKind::Vec2:
      return def_ref("vec2");
    case FieldKind::Vec3:
      return def_ref("vec3");
    case FieldKind::Color:
      return def_ref("colour");
    case FieldKind::Curve:
      return def_ref("curve");
    case FieldKind::Object:
    case FieldKind::Transform:  // a transform is named by its object's path
      return def_ref("object_ref");
    case FieldKind::Component: {
      json s = def_ref("component_ref");
      // The wanted type is only described, not enforced: a validator accepts a reference to a
      // component of another type. The same holds for asset kinds below.
      s["description"] =
          target.empty() ? std::string("any component") : "a " + std::string(target) + " component";
      return s;
    }
    case FieldKind::Asset: {
      json s = def_ref("asset_ref");
      s["description"] = "asset of kind " + std::string(target);
      return s;
    }
    case FieldKind::Binding:
      return def_ref("binding");
    case FieldKind::List:
      // Only a list of lists gets here, as field_schema unwraps the outer list itself. An empty
      // schema accepts anything.
      return json::object();
  }
  return json::object();
}

json field_schema(const FieldInfo& f) {
  json s;
  if (f.kind == FieldKind::List) {
    s = json{{"type", "array"}, {"items", value_schema(f, f.element_kind)}};
  } else {
    s = value_schema(f, f.kind);
  }
  // Validators ignore unknown keywords such as x-field-kind; they are for tools that read the
  // schema. For a list it names the element kind, and x-list marks the difference: a Vec3 list has
  // items pointing to vec3, the Vec3 kind name and x-list true. Keywords beside a $ref are allowed
  // in draft 2020-12.
  s["x-field-kind"] =
      std::string(field_kind_name(f.kind == FieldKind::List ? f.element_kind : f.kind));
  if (f.kind == FieldKind::List) s["x-list"] = true;
  return s;
}

json component_schema(const ComponentType& type) {
  json props = json::object();
  // The fixed type name makes the component choices exclude each other, as oneOf needs. Fields are
  // added afterwards, so one called "type" or "enabled" would replace the entry here.
  props["type"] = json{{"const", std::string(type.name)}};
  props["enabled"] = json{{"type", "boolean"}};
  for (const FieldInfo& f : type.fields) props[std::string(f.name)] = field_schema(f);
  return json{{"type", "object"},
              {"properties", props},
              {"required", json::array({"type"})},
              {"additionalProperties", false}};
}

// An override is keyed by the component's type name, so "type" is not a property here and is
// rejected. Nothing is required, as an override gives only what it changes.
json override_schema(const ComponentType& type) {
  json props = json::object();
  props["enabled"] = json{{"type", "boolean"}};
  for (const FieldInfo& f : type.fields) props[std::string(f.name)] = field_schema(f);
  return json{{"type", "object"}, {"properties", props}, {"additionalProperties", false}};
}

}  // namespace

json generate_schema() {
  json defs = json::object();
  defs["vec2"] = numbers(2, 2);
  defs["vec3"] = numbers(3, 3);
  // A colour is three or four numbers from 0 to 1, or a hex string: [1, 0.5, 0] and "#ff8000"
  // pass, "#fff" does not.
  json channels = numbers(3, 4);
  channels["items"]["minimum"] = 0;
  channels["items"]["maximum"] = 1;
  defs["colour"] = json{
      {"oneOf", json::array({channels, json{{"type", "string"},
                                            {"pattern", "^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"}}})}};
  // A key holds two to four numbers. The keys list itself has no minimum, so an empty curve
  // passes.
  json key =
      json{{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 2}, {"maxItems", 4}};
  defs["curve"] = json{{"type", "object"},
                       {"properties", {{"keys", {{"type", "array"}, {"items", key}}}}},
                       {"required", json::array({"keys"})},
                       {"additionalProperties", false}};
  defs["object_ref"] = json{{"type", json::array({"string", "null"})},
                            {"description", "object path from the scene (or template) root"}};
  // Either a plain string or null, or an object whose "object" is required and "type" optional.
  defs["component_ref"] = json{
      {"oneOf",
       json::array(
           {json{{"type", json::array({"string", "null"})}},
            json{{"type", "object"},
                 {"properties", {{"object", {{"type", "string"}}}, {"type", {{"type", "string"}}}}},
                 {"required", json::array({"object"})},
                 {"additionalProperties", false}}})}};
  defs["asset_ref"] = json{{"type", json::array({"string", "null"})}};
  // Only the operation is required. The argument may be any JSON value except an object.
  defs["binding"] = json{
      {"type", "object"},
      {"properties",
       {{"target", def_ref("object_ref")},
        {"operation", {{"type", "string"}}},
        {"argument",
         {{"type", json::array({"integer", "number", "boolean", "string", "array", "null"})}}}}},
      {"required", json::array({"operation"})},
      {"additionalProperties", false}};
  defs["transform"] = json{
      {"type", "object"},
      {"properties",
       {{"position", def_ref("vec3")}, {"rotation", def_ref("vec3")}, {"scale", def_ref("vec3")}}},
      {"additionalProperties", false}};

  json component_choices = json::array();
  json override_props = json::object();
  // Each type yields a full definition for component lists and a looser one for overrides.
  for (const ComponentType* type : Registry::instance().types()) {
    std::string name(type->name);
    defs["component." + name] = component_schema(*type);
    component_choices.push_back(def_ref("component." + name));
    override_props[name] = override_schema(*type);
  }
  defs["component"] = json{{"oneOf", component_choices}};
  // Asset files that are JSON of their own (pictures), by kind.
  for (const AssetKind& kind : AssetKinds::all())
    if (kind.schema) defs["asset." + std::string(kind.kind)] = kind.schema();
  // These share one object with the component type names and are written last, so a component type
  // called "name" or "transform" would lose its override entry.
  override_props["name"] = json{{"type", "string"}};
  override_props["tag"] = json{{"type", "string"}};
  override_props["layer"] = json{{"type", "integer"}, {"minimum", 0}, {"maximum", 31}};
  override_props["active"] = json{{"type", "boolean"}};
  override_props["transform"] = def_ref("transform");

  // Shared by plain objects and template instances. Children refer back to node, which gives trees
  // of any depth.
  json common = json{{"name", {{"type", "string"}}},
                     {"tag", {{"type", "string"}}},
                     {"layer", {{"type", "integer"}, {"minimum", 0}, {"maximum", 31}}},
                     {"active", {{"type", "boolean"}}},
                     {"transform", def_ref("transform")},
                     {"components", {{"type", "array"}, {"items", def_ref("component")}}},
                     {"children", {{"type", "array"}, {"items", def_ref("node")}}}};
  defs["object"] = json{{"type", "object"},
                        {"properties", common},
                        {"required", json::array({"name"})},
                        {"additionalProperties", false}};
  // A copy, so the additions below do not reach the plain object, where "template" stays an
  // unknown property.
  json instance_props = common;
  instance_props["template"] = json{{"type", "string"}, {"description", "template asset name"}};
  // The keys are paths and cannot be listed, so additionalProperties describes every value: {"":
  // {"layer": 3}, "arm": {"active": false}} passes, while layer 32 fails.
  instance_props["overrides"] =
      json{{"type", "object"},
           {"description", "by object path below the instance root (\"\" is the root)"},
           {"additionalProperties",
            {{"type", "object"}, {"properties", override_props}, {"additionalProperties", false}}}};
  defs["template_instance"] = json{{"type", "object"},
                                   {"properties", instance_props},
                                   {"required", json::array({"template"})},
                                   {"additionalProperties", false}};
  // The presence of "template" picks the branch, so {"template": 5} is judged as an instance and
  // fails on the type of that value rather than for a missing name.
  defs["node"] = json{{"if", {{"required", json::array({"template"})}}},
                      {"then", def_ref("template_instance")},
                      {"else", def_ref("object")}};
  defs["scene"] = json{{"type", "object"},
                       {"properties",
                        {{"objects", {{"type", "array"}, {"items", def_ref("node")}}},
                         {"settings", {{"type", "object"}}}}},
                       {"required", json::array({"objects"})},
                       {"additionalProperties", false}};

  // The root chooses in the same way: with "objects" it is a scene, otherwise a single node.
  // "required" passes for anything that is not an object, so a bare array takes the scene branch
  // and is rejected there by its type.
  return json{
      {"$schema", "https://json-schema.org/draft/2020-12/schema"},
      {"$id", "corvane-content.schema.json"},
      {"title", "Corvane scene or template"},
      {"description", "A scene file ({\"objects\": [...]}) or a template file (one object)."},
      {"$defs", defs},
      {"if", {{"required", json::array({"objects"})}}},
      {"then", def_ref("scene")},
      {"else", def_ref("node")}};
}

}  // namespace corvane
