/*
 * Turns parsed scene, template and snippet JSON into live objects in a World, and runs the same
 * build in a throwaway world to check content without keeping it. A Builder first walks the JSON,
 * creating objects and components and storing plain values, while references to other objects go
 * on a pending list. Once the whole tree stands, the list is resolved by walking object names
 * within the scope each reference was written in. The load paths then finish the construction if
 * there were no errors, or destroy what was built and hand back the first error. The check paths
 * collect every error they can reach and discard the result. Pending entries point into the JSON
 * itself, so documents and templates must outlive the resolve step.
 */
#include "engine/scenes/scene_loader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "engine/runtime/json_pointer.h"
#include "engine/runtime/log.h"
#include "engine/runtime/registry.h"
#include "engine/scenes/scene_manager.h"

namespace corvane {

namespace {

using nlohmann::json;
// The largest size_t, so it cannot collide with a real list index.
constexpr size_t kWhole = static_cast<size_t>(-1);

// Arrays include their length because a wrong length is a common cause: [1, 2] for a position
// reads "expected vec3, got array of 2".
std::string json_type(const json& v) {
  switch (v.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "bool";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
      return "int";
    case json::value_t::number_float:
      return "float";
    case json::value_t::string:
      return "string";
    case json::value_t::array:
      return "array of " + std::to_string(v.size());
    case json::value_t::object:
      return "object";
    default:
      return "binary";
  }
}

std::string expected(std::string_view what, const json& got) {
  return "expected " + std::string(what) + ", got " + json_type(got);
}

// The key goes through json_pointer_token first, since keys may hold slashes of their own: an
// override key such as Body/Arm is one key, not two levels.
std::string at(const std::string& pointer, std::string_view key) {
  return pointer + "/" + json_pointer_token(key);
}
std::string at(const std::string& pointer, size_t index) {
  return pointer + "/" + std::to_string(index);
}

// Both bounds are inclusive. This checks type and length alone; callers test the size of the
// numbers separately with out_of_float_range.
bool is_numeric_array(const json& v, size_t lo, size_t hi) {
  if (!v.is_array() || v.size() < lo || v.size() > hi) return false;
  return std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_number(); });
}

// A number that is too large for a float is a bad value like any other.
std::string out_of_float_range(const json& v) {
  // Looks one level into an array and describes the first number that does not fit; elements that
  // are not numbers are passed over. An empty result means everything fits. Call it before
  // get<float>(), because converting a double beyond the float range is undefined: 1e39 is a fine
  // double but too large for a float.
  if (v.is_array()) {
    for (const json& e : v)
      if (e.is_number() && !fits_float(e)) return out_of_float_range(e);
    return {};
  }
  if (v.is_number() && !fits_float(v)) return "number out of the float range: " + json_excerpt(v);
  return {};
}

// Templates that include templates: deep enough for any layout, far from the stack's limit.
constexpr size_t kMaxTemplateNesting = 32;

// Accepts both cases, so 'b' and 'B' give 11; -1 marks a character that is no hex digit.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Where reference paths are resolved: a scene's roots, or one template root.
struct Scope {
  // Filled after the tree is built, and read when references resolve. Until then it is empty.
  std::vector<GameObject*> roots;
  bool template_root = false;
};

// Where the text being read comes from. A nested template gets a Ctx of its own, while the keys
// written on the instance keep the outer one, so errors name the right file and references resolve
// from the place that wrote them.
struct Ctx {
  std::string file;
  size_t scope = 0;
  std::vector<std::string> templates;  // instantiation chain, for cycles
};

// A reference field slot to fill once every object exists.
struct Pending {
  // Holds raw pointers, so the component, the field description and the JSON value must all stay
  // put until resolve() has run. A list element is kept as an index, not an address, and its slot
  // is worked out again at that time.
  Component* component;
  const FieldInfo* field;
  size_t index;  // kWhole: the field itself; else a list element
  FieldKind kind;
  const json* value;
  std::string file;
  std::string pointer;
  size_t scope;
};

// One Builder serves one build. Create the nodes, set the roots of each scope, call resolve(),
// then either finish() or discard(). Errors are gathered rather than thrown, so the caller must
// look at them before choosing.
class Builder {
 public:
  // With collect_all false the build stops at its first error, as loading wants; with true it
  // reports and carries on, as checking wants.
  Builder(World& world, Content& content, bool collect_all)
      : world_(world), content_(content), collect_(collect_all), construction_(world) {}

  std::vector<ContentError> errors;
  std::vector<GameObject*> tops;  // top-level objects this build made

  // Always false when collecting, so code that must not go on with a bad value needs its own test
  // or return besides this one.
  bool failed() const { return !collect_ && !errors.empty(); }

  // When not collecting, the first error is kept and later ones are dropped. Errors that merely
  // follow from the first therefore never replace it, and callers may report without checking
  // first.
  void error(const std::string& file, const std::string& pointer, std::string message) {
    if (failed()) return;
    errors.push_back(ContentError{file, pointer, 0, 0, std::move(message)});
  }

  // Hands out an index, not a reference, because nested templates add scopes while outer ones are
  // still in use and the vector may move its elements.
  size_t new_scope(bool template_root) {
    scopes_.push_back(Scope{{}, template_root});
    return scopes_.size() - 1;
  }
  void set_scope_roots(size_t s, std::vector<GameObject*> roots) {
    scopes_[s].roots = std::move(roots);
  }

  // A null return means an error was reported and no object was created. A non-null return can
  // still have errors behind it; the object is returned so that the caller can record it for
  // discard().
  GameObject* node(const json& n, GameObject* parent, const Ctx& ctx, const std::string& ptr) {
    if (!n.is_object()) {
      error(ctx.file, ptr, expected("object", n));
      return nullptr;
    }
    if (n.contains("template")) return instance(n, parent, ctx, ptr);
    return plain(n, parent, ctx, ptr);
  }

  // Runs after every object exists, so the first object of a scene may refer to the last. Names
  // are compared as they stand now, with template overrides and instance names already applied.
  void resolve() {
    for (const Pending& p : pending_) {
      if (failed()) return;
      resolve_one(p);
    }
  }

  // Removes everything built, before any life-cycle could run.
  void discard() {
    // Lists the top objects alone, since the rest hang below them. One that is already destroyed
    // is skipped, and clearing the list makes a second call harmless.
    for (GameObject* o : tops)
      if (!o->destroyed()) world_.destroy(*o);
    tops.clear();
  }

  // Called once errors is known to be empty; load_scene_json and finish_rooted go to discard()
  // otherwise, and the checking functions never call it.
  void finish() { construction_.finish(); }

  void keep(std::shared_ptr<const Template> t) { kept_.push_back(std::move(t)); }

 private:
  static bool key_in(std::string_view key, std::initializer_list<std::string_view> keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
  }

  // Builds an object written out in full. The checks before create() leave nothing behind when
  // they stop the build; after it, the object is returned whatever happens to its components or
  // children.
  GameObject* plain(const json& n, GameObject* parent, const Ctx& ctx, const std::string& ptr) {
    for (const auto& [key, value] : n.items()) {
      if (!key_in(key, {"name", "tag", "layer", "active", "transform", "components", "children"}))
        error(ctx.file, at(ptr, key), "unknown key '" + key + "'");
    }
    if (failed()) return nullptr;
    // This default is used when collecting: a missing or mistyped name is reported, and the rest
    // of the object is still built so that its own errors show up too.
    std::string name = "GameObject";
    auto name_it = n.find("name");
    if (name_it == n.end())
      error(ctx.file, ptr, "missing \"name\"");
    else if (!name_it->is_string())
      error(ctx.file, at(ptr, "name"), expected("string", *name_it));
    else
      name = name_it->get<std::string>();
    if (failed()) return nullptr;

    GameObject& o = construction_.create(name, parent);
    properties(o, n, ctx, ptr);
    if (auto it = n.find("components"); it != n.end() && !failed())
      components(o, *it, ctx, at(ptr, "components"));
    if (auto it = n.find("children"); it != n.end() && !failed())
      children(o, *it, ctx, at(ptr, "children"));
    return &o;
  }

  // Builds the template's tree, then lays the instance's keys over it in a fixed order: name,
  // properties, overrides, added components, added children. Overrides come after the properties,
  // so an override on the root wins over the same key beside it, and before the additions, so they
  // cannot match a component this instance adds.
  GameObject* instance(const json& n, GameObject* parent, const Ctx& ctx, const std::string& ptr) {
    for (const auto& [key, value] : n.items()) {
      if (!key_in(key, {"template", "name", "tag", "layer", "active", "transform", "overrides",
                        "components", "children"}))
        error(ctx.file, at(ptr, key), "unknown key '" + key + "'");
    }
    const json& tname = n["template"];
    if (!tname.is_string()) error(ctx.file, at(ptr, "template"), expected("string", tname));
    if (auto it = n.find("name"); it != n.end() && !it->is_string())
      error(ctx.file, at(ptr, "name"), expected("string", *it));
    // The string test is repeated because failed() is false when collecting, and
    // get<std::string>() throws on another type. A bad "name" alone does not stop a collecting
    // build.
    if (failed() || !tname.is_string()) return nullptr;
    std::string name = tname.get<std::string>();
    // The chain holds the templates now being expanded. With A including B and B including A, the
    // chain is A, B when A turns up again, and the message reads (A -> B -> A).
    if (std::find(ctx.templates.begin(), ctx.templates.end(), name) != ctx.templates.end()) {
      std::string chain;
      for (const auto& t : ctx.templates) chain += t + " -> ";
      error(ctx.file, at(ptr, "template"),
            "template '" + name + "' includes itself (" + chain + name + ")");
      return nullptr;
    }
    // The chain has not yet gained this template, so 32 may be open at once and the 33rd is
    // refused.
    if (ctx.templates.size() >= kMaxTemplateNesting) {
      error(ctx.file, at(ptr, "template"),
            "templates nest deeper than " + std::to_string(kMaxTemplateNesting) + " levels");
      return nullptr;
    }
    std::string why;
    auto source = content_.get<Template>(name, &why);
    if (!source) {
      error(ctx.file, at(ptr, "template"), why);
      return nullptr;
    }
    // Pending references point into the template's JSON, so it must stay loaded until resolve() is
    // done, even if the content cache lets it go.
    keep(source);

    // The chain is copied, not shared, so the same template used twice side by side is no cycle.
    Ctx inner{content_.label(source->file()), new_scope(true), ctx.templates};
    inner.templates.push_back(name);
    // The pointer starts again at "" because errors inside are reported against the template's own
    // file.
    GameObject* root = node(source->data(), parent, inner, "");
    if (!root) return nullptr;
    set_scope_roots(inner.scope, {root});
    // Returns the root rather than null: it exists by now, and the caller must record it to have
    // it removed.
    if (failed()) return root;

    if (auto it = n.find("name"); it != n.end() && it->is_string())
      root->set_name(it->get<std::string>());
    // From here on ctx is used, not inner. References in the overrides and additions thus resolve
    // in the scope around the instance, while the template's own stay within its tree.
    properties(*root, n, ctx, ptr);
    if (auto it = n.find("overrides"); it != n.end() && !failed())
      overrides(*root, *it, ctx, at(ptr, "overrides"));
    if (auto it = n.find("components"); it != n.end() && !failed())
      components(*root, *it, ctx, at(ptr, "components"));
    if (auto it = n.find("children"); it != n.end() && !failed())
      children(*root, *it, ctx, at(ptr, "children"));
    return root;
  }

  void children(GameObject& o, const json& list, const Ctx& ctx, const std::string& ptr) {
    if (!list.is_array()) return error(ctx.file, ptr, expected("array", list));
    // The returned child is not needed, since it is already attached to o and goes when the top
    // object goes.
    for (size_t i = 0; i < list.size() && !failed(); ++i) node(list[i], &o, ctx, at(ptr, i));
  }

  // tag, layer, active and transform, where present.
  void properties(GameObject& o, const json& n, const Ctx& ctx, const std::string& ptr) {
    if (auto it = n.find("tag"); it != n.end()) {
      if (it->is_string())
        o.set_tag(it->get<std::string>());
      else
        error(ctx.file, at(ptr, "tag"), expected("string", *it));
    }
    if (auto it = n.find("layer"); it != n.end()) {
      // A value such as 3.0 is a float in JSON and is refused. Unsigned numbers beyond the int64
      // range turn negative in the conversion and so fail the lower bound.
      if (!it->is_number_integer())
        error(ctx.file, at(ptr, "layer"), expected("int", *it));
      else if (it->get<int64_t>() < 0 || it->get<int64_t>() > 31)
        error(ctx.file, at(ptr, "layer"), "layer must be 0..31, got " + it->dump());
      else
        o.set_layer(it->get<int>());
    }
    if (auto it = n.find("active"); it != n.end()) {
      if (it->is_boolean())
        o.set_active(it->get<bool>());
      else
        error(ctx.file, at(ptr, "active"), expected("bool", *it));
    }
    if (auto it = n.find("transform"); it != n.end()) transform(o, *it, ctx, at(ptr, "transform"));
  }

  void transform(GameObject& o, const json& t, const Ctx& ctx, const std::string& ptr) {
    if (!t.is_object()) return error(ctx.file, ptr, expected("object", t));
    // Each key stands alone: a bad one is reported and skipped, the others are still set. The
    // values are local, that is, relative to the parent.
    for (const auto& [key, value] : t.items()) {
      std::string p = at(ptr, key);
      if (!key_in(key, {"position", "rotation", "scale"})) {
        error(ctx.file, p, "unknown key '" + key + "'");
        continue;
      }
      if (!is_numeric_array(value, 3, 3)) {
        error(ctx.file, p, expected("vec3", value));
        continue;
      }
      if (auto bad = out_of_float_range(value); !bad.empty()) {
        error(ctx.file, p, bad);
        continue;
      }
      Vec3 v{value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
      if (key == "position")
        o.transform().set_local_position(v);
      else if (key == "rotation")
        o.transform().set_local_euler_angles(v);
      else
        o.transform().set_local_scale(v);
    }
  }

  // A bad entry is skipped with its error, so a collecting build still checks the entries after
  // it.
  void components(GameObject& o, const json& list, const Ctx& ctx, const std::string& ptr) {
    if (!list.is_array()) return error(ctx.file, ptr, expected("array", list));
    for (size_t i = 0; i < list.size() && !failed(); ++i) {
      const json& cj = list[i];
      std::string p = at(ptr, i);
      if (!cj.is_object()) {
        error(ctx.file, p, expected("object", cj));
        continue;
      }
      auto type_it = cj.find("type");
      if (type_it == cj.end()) {
        error(ctx.file, p, "missing \"type\"");
        continue;
      }
      if (!type_it->is_string()) {
        error(ctx.file, at(p, "type"), expected("string", *type_it));
        continue;
      }
      std::string type_name = type_it->get<std::string>();
      const ComponentType* type = Registry::instance().find(type_name);
      if (!type) {
        error(ctx.file, at(p, "type"), "unknown component type '" + type_name + "'");
        continue;
      }
      // A type can be registered without a create function, so test it before the call below.
      if (!type->create) {
        error(ctx.file, at(p, "type"),
              "component type '" + type_name + "' cannot be made from content");
        continue;
      }
      // The component joins its object before its fields are read, because set_field writes
      // straight into it and pending references remember this address.
      Component* c = o.add_component(type->create());
      fields(*c, *type, cj, ctx, p, false);
    }
  }

  // Sets fields from a JSON object. replace is true for overrides, where the component already has
  // values from its template. In a "components" entry "type" names the component and is skipped;
  // in an override the type is the outer key, so "type" is looked up like any other field.
  void fields(Component& c, const ComponentType& type, const json& obj, const Ctx& ctx,
              const std::string& ptr, bool replace) {
    for (const auto& [key, value] : obj.items()) {
      if (failed()) return;
      if (key == "type" && !replace) continue;
      std::string p = at(ptr, key);
      const FieldInfo* f = type.find_field(key);
      // "enabled" is tried after the type's own fields, so a type that declares a field of that
      // name receives the value itself.
      if (!f) {
        if (key == "enabled") {
          if (value.is_boolean())
            c.set_enabled(value.get<bool>());
          else
            error(ctx.file, p, expected("bool", value));
          continue;
        }
        error(ctx.file, p, "unknown field '" + key + "' on " + std::string(type.name));
        continue;
      }
      set_field(c, *f, value, ctx, p, replace);
    }
  }

  // Each key is a path below the template root, and its body mixes object properties with
  // component types: {"Body/Arm": {"layer": 3, "Light": {...}}} sets the layer of Arm and changes
  // fields of its Light. The keys "" and "." address the root.
  void overrides(GameObject& root, const json& ov, const Ctx& ctx, const std::string& ptr) {
    if (!ov.is_object()) return error(ctx.file, ptr, expected("object", ov));
    for (const auto& [path, body] : ov.items()) {
      if (failed()) return;
      std::string p = at(ptr, path);
      GameObject* target = below(root, path, ctx.file, p);
      if (!target) continue;
      if (!body.is_object()) {
        error(ctx.file, p, expected("object", body));
        continue;
      }
      for (const auto& [key, value] : body.items()) {
        if (failed()) return;
        std::string kp = at(p, key);
        if (key_in(key, {"tag", "layer", "active", "transform"})) {
          // Wraps the one key in an object so that properties() applies its usual checks. The
          // wrapper is a temporary, which works because properties() copies values out and defers
          // nothing. It gets p, not kp, as it appends the key itself.
          properties(*target, json{{key, value}}, ctx, p);
          continue;
        }
        if (key == "name") {
          if (value.is_string())
            target->set_name(value.get<std::string>());
          else
            error(ctx.file, kp, expected("string", value));
          continue;
        }
        const ComponentType* type = Registry::instance().find(key);
        if (!type) {
          error(ctx.file, kp, "unknown component type '" + key + "'");
          continue;
        }
        Component* comp = nullptr;
        // Matches the exact type name and takes the first one. This is stricter than reference
        // lookup, which also accepts derived types.
        for (const auto& owned : target->components())
          if (owned && owned->cached_type().name == type->name) {
            comp = owned.get();
            break;
          }
        if (!comp) {
          error(ctx.file, kp, "no " + key + " on '" + path + "' to override");
          continue;
        }
        if (!value.is_object()) {
          error(ctx.file, kp, expected("object", value));
          continue;
        }
        fields(*comp, *type, value, ctx, kp, true);
      }
    }
  }

  // ---- field values ----

  void set_field(Component& c, const FieldInfo& f, const json& v, const Ctx& ctx,
                 const std::string& ptr, bool replace) {
    // The template's reference for this field may still be pending and would be written over the
    // override at resolve time. Dropping it also lets an override of null leave an object
    // reference empty. Every element of a list field is covered, as they share the field.
    if (replace)
      std::erase_if(pending_, [&](const Pending& p) { return p.component == &c && p.field == &f; });
    void* slot = f.address(c);
    if (f.kind != FieldKind::List) return set_value(c, f, f.kind, slot, kWhole, v, ctx, ptr);
    if (!v.is_array()) return error(ctx.file, ptr, expected("list", v));
    // Shrinking to zero first makes all elements fresh. Without it, a null element, which writes
    // nothing, would keep whatever the default or the template had in that position.
    f.list_resize(slot, 0);
    f.list_resize(slot, v.size());
    for (size_t i = 0; i < v.size() && !failed(); ++i)
      set_value(c, f, f.element_kind, f.list_element(slot, i), i, v[i], ctx, at(ptr, i));
  }

  // Stores the address of v, so v must be part of the document or of a kept template, never a
  // temporary.
  void defer(Component& c, const FieldInfo& f, FieldKind kind, size_t index, const json& v,
             const Ctx& ctx, const std::string& ptr) {
    pending_.push_back(Pending{&c, &f, index, kind, &v, ctx.file, ptr, ctx.scope});
  }

  // Writes one value into slot, which must really hold the C++ type that kind stands for, as the
  // casts are unchecked. For a list element kind is the element's kind and index its position;
  // otherwise index is kWhole. Each case checks the JSON type before reading, since get() throws
  // on a mismatch.
  void set_value(Component& c, const FieldInfo& f, FieldKind kind, void* slot, size_t index,
                 const json& v, const Ctx& ctx, const std::string& ptr) {
    auto fail = [&](std::string message) { error(ctx.file, ptr, std::move(message)); };
    switch (kind) {
      case FieldKind::Int: {
        std::optional<int32_t> n = read_int32(v, fail);
        if (n) *static_cast<int32_t*>(slot) = *n;
        return;
      }
      // Content gives enums as numbers, so a name in a string fails as "expected int". A number
      // must also be one the enumeration lists.
      case FieldKind::Enum: {
        std::optional<int32_t> n = read_int32(v, fail);
        if (!n) return;
        if (!f.enumeration->find(*n))
          return fail(std::to_string(*n) + " is not one of " + f.enumeration->allowed());
        f.store_enum(slot, *n);
        return;
      }
      // Whole numbers are accepted too, so 3 works as well as 3.0.
      case FieldKind::Float:
        if (!v.is_number()) return fail(expected("float", v));
        if (auto bad = out_of_float_range(v); !bad.empty()) return fail(bad);
        *static_cast<float*>(slot) = v.get<float>();
        return;
      case FieldKind::Bool:
        if (!v.is_boolean()) return fail(expected("bool", v));
        *static_cast<bool*>(slot) = v.get<bool>();
        return;
      case FieldKind::String:
        if (!v.is_string()) return fail(expected("string", v));
        *static_cast<std::string*>(slot) = v.get<std::string>();
        return;
      case FieldKind::Vec2:
        if (!is_numeric_array(v, 2, 2)) return fail(expected("vec2", v));
        if (auto bad = out_of_float_range(v); !bad.empty()) return fail(bad);
        *static_cast<Vec2*>(slot) = Vec2{v[0].get<float>(), v[1].get<float>()};
        return;
      case FieldKind::Vec3:
        if (!is_numeric_array(v, 3, 3)) return fail(expected("vec3", v));
        if (auto bad = out_of_float_range(v); !bad.empty()) return fail(bad);
        *static_cast<Vec3*>(slot) = Vec3{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        return;
      case FieldKind::Color:
        return set_color(*static_cast<Color*>(slot), v, fail);
      case FieldKind::Curve:
        return set_curve(*static_cast<Curve*>(slot), v, ctx, ptr);
      case FieldKind::Object:
      case FieldKind::Transform:
        // Null writes nothing and defers nothing, so the slot keeps the value it has.
        if (v.is_null()) return;
        if (!v.is_string()) return fail(expected("object path", v));
        return defer(c, f, kind, index, v, ctx, ptr);
      case FieldKind::Component:
        if (v.is_null()) return;
        if (v.is_object()) {
          // Comparing the count tells whether this value had a bad key, which failed() cannot do
          // when collecting. Such a value must not be deferred, because resolve_one reads "object"
          // and "type" as strings without checking again.
          const size_t before = errors.size();
          for (const auto& [key, value] : v.items()) {
            if (!key_in(key, {"object", "type"})) {
              error(ctx.file, at(ptr, key), "unknown key '" + key + "'");
              continue;
            }
            if (!value.is_string()) error(ctx.file, at(ptr, key), expected("string", value));
          }
          if (!v.contains("object")) return fail("missing \"object\"");
          if (errors.size() > before) return;
        } else if (!v.is_string()) {
          return fail(expected("object path or {\"object\", \"type\"}", v));
        }
        return defer(c, f, kind, index, v, ctx, ptr);
      case FieldKind::Asset: {
        if (v.is_null()) return;
        if (!v.is_string()) return fail(expected("asset name", v));
        // Looked up at once rather than deferred, because assets come from the content store and
        // do not depend on objects still to be built.
        AssetLookup found = content_.asset(f.target_name, v.get<std::string>());
        if (!found.asset) return fail(found.error);
        if (!f.assign_asset(slot, found.asset))
          return fail("asset '" + v.get<std::string>() + "' is not a " +
                      std::string(f.target_name));
        return;
      }
      case FieldKind::Binding:
        return set_binding(c, f, slot, index, v, ctx, ptr);
      // Reached when a list's element kind is itself List; set_field handles the outer list before
      // coming here.
      case FieldKind::List:
        return fail("lists of lists are not supported");
    }
  }

  // An int32 from content, or nullopt after reporting why not.
  template <class Fail>
  static std::optional<int32_t> read_int32(const json& v, Fail& fail) {
    // Takes whole numbers alone: 3.0 is a float in JSON and is refused.
    if (!v.is_number_integer()) {
      fail(expected("int", v));
      return std::nullopt;
    }
    // Unsigned values are compared as uint64, since one above the int64 range would turn negative
    // if read as signed and could slip under the limit. 2147483647 passes and 2147483648 is
    // refused.
    bool in_range = v.is_number_unsigned()
                        ? v.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())
                        : (v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                           v.get<int64_t>() <= std::numeric_limits<int32_t>::max());
    if (!in_range) {
      fail("int out of range: " + json_excerpt(v));
      return std::nullopt;
    }
    return static_cast<int32_t>(v.get<int64_t>());
  }

  // Accepts a hex string or an array of 3 or 4 numbers, with alpha 1 when it is left out.
  // "#ff8000" gives 255/255, 128/255 and 0/255, or about 1, 0.502 and 0. out is written at the
  // end, so a bad colour leaves it as it was.
  template <class Fail>
  void set_color(Color& out, const json& v, Fail& fail) {
    if (v.is_string()) {
      std::string s = v.get<std::string>();
      if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
        return fail("expected colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + excerpt(s) + "\"");
      float channels[4] = {1, 1, 1, 1};
      // i starts past the '#' and steps by one pair. The length is 7 or 9 here, so s[i + 1] stays
      // inside the string: the last pair is at 5 and 6, or at 7 and 8.
      for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
        int hi = hex_digit(s[i]), lo = hex_digit(s[i + 1]);
        if (hi < 0 || lo < 0)
          return fail("expected colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
        channels[k] = float(hi * 16 + lo) / 255.0f;
      }
      out = Color{channels[0], channels[1], channels[2], channels[3]};
      return;
    }
    if (!is_numeric_array(v, 3, 4)) return fail(expected("colour", v));
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i) {
      channels[i] = v[i].get<float>();
      // Written as a negated range test so that NaN, for which every comparison is false, is
      // refused as well.
      if (!(channels[i] >= 0 && channels[i] <= 1))
        return fail("colour channel " + std::to_string(i) + " must be in [0, 1], got " +
                    v[i].dump());
    }
    out = Color{channels[0], channels[1], channels[2], channels[3]};
  }

  // Reads {"keys": [...]}, passing the frames to the Curve in file order. Bad keys are reported
  // and left out, so a collecting build lists them all in one pass.
  void set_curve(Curve& out, const json& v, const Ctx& ctx, const std::string& ptr) {
    if (!v.is_object()) return error(ctx.file, ptr, expected("curve {\"keys\": [...]}", v));
    for (const auto& [key, value] : v.items())
      if (key != "keys") error(ctx.file, at(ptr, key), "unknown key '" + key + "'");
    auto keys = v.find("keys");
    if (keys == v.end()) return error(ctx.file, ptr, "missing \"keys\"");
    if (!keys->is_array()) return error(ctx.file, at(ptr, "keys"), expected("array", *keys));
    std::vector<Keyframe> frames;
    for (size_t i = 0; i < keys->size(); ++i) {
      const json& k = (*keys)[i];
      // The length range 2 to 4 lets 3 through, so that is ruled out on its own: tangents come as
      // a pair or not at all.
      if (!is_numeric_array(k, 2, 4) || k.size() == 3) {
        error(ctx.file, at(at(ptr, "keys"), i),
              expected("[time, value] or [time, value, in, out]", k));
        continue;
      }
      if (auto bad = out_of_float_range(k); !bad.empty()) {
        error(ctx.file, at(at(ptr, "keys"), i), bad);
        continue;
      }
      Keyframe f;
      f.time = k[0].get<float>();
      f.value = k[1].get<float>();
      // A key of two numbers keeps the tangents a new Keyframe starts with.
      if (k.size() == 4) {
        f.in_tangent = k[2].get<float>();
        f.out_tangent = k[3].get<float>();
      }
      frames.push_back(f);
    }
    out = Curve(std::move(frames));
  }

  // Stores the operation and argument now and leaves the target for resolve_one, which also checks
  // that the target can perform the operation. A binding with no target, or a null one, keeps its
  // operation without that check.
  void set_binding(Component& c, const FieldInfo& f, void* slot, size_t index, const json& v,
                   const Ctx& ctx, const std::string& ptr) {
    if (!v.is_object())
      return error(ctx.file, ptr, expected("binding {\"target\", \"operation\"}", v));
    Binding& b = *static_cast<Binding*>(slot);
    for (const auto& [key, value] : v.items())
      if (!key_in(key, {"target", "operation", "argument"}))
        error(ctx.file, at(ptr, key), "unknown key '" + key + "'");
    auto op = v.find("operation");
    if (op == v.end()) return error(ctx.file, ptr, "missing \"operation\"");
    if (!op->is_string()) return error(ctx.file, at(ptr, "operation"), expected("string", *op));
    b.operation = Name(op->get<std::string>());
    // Reset first, so that an override without "argument" does not inherit the one from the
    // template.
    b.argument = StoredValue{};
    if (auto arg = v.find("argument"); arg != v.end()) {
      // The JSON form picks the stored type: 2 becomes an Int, 2.0 a Float, and [1, 2, 3] a Vec3.
      StoredValue& a = b.argument;
      // Null means the same as no argument, and the reset value above stands.
      if (arg->is_null()) {
      } else if (arg->is_boolean()) {
        a.type = ValueType::Bool;
        a.b = arg->get<bool>();
      } else if (arg->is_number_integer()) {
        // The same range rule as read_int32, with unsigned values compared on their own side.
        const bool fits =
            arg->is_number_unsigned()
                ? arg->get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())
                : (arg->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                   arg->get<int64_t>() <= std::numeric_limits<int32_t>::max());
        if (!fits)
          return error(ctx.file, at(ptr, "argument"), "int out of range: " + json_excerpt(*arg));
        a.type = ValueType::Int;
        a.i = static_cast<int32_t>(arg->get<int64_t>());
      } else if (arg->is_number_float()) {
        if (auto bad = out_of_float_range(*arg); !bad.empty())
          return error(ctx.file, at(ptr, "argument"), bad);
        a.type = ValueType::Float;
        a.f = arg->get<float>();
      } else if (arg->is_string()) {
        a.type = ValueType::String;
        a.s = arg->get<std::string>();
      } else if (is_numeric_array(*arg, 3, 3)) {
        if (auto bad = out_of_float_range(*arg); !bad.empty())
          return error(ctx.file, at(ptr, "argument"), bad);
        a.type = ValueType::Vec3;
        a.v = Vec3{(*arg)[0].get<float>(), (*arg)[1].get<float>(), (*arg)[2].get<float>()};
      } else {
        return error(ctx.file, at(ptr, "argument"),
                     expected("int, float, bool, string or vec3", *arg));
      }
    }
    if (auto target = v.find("target"); target != v.end() && !target->is_null()) {
      if (!target->is_string())
        return error(ctx.file, at(ptr, "target"), expected("object path", *target));
      // Keeps the whole binding object as the value, as resolve_one reads "target" from it and
      // adds "/target" or "/operation" to the pointer in its errors.
      pending_.push_back(Pending{&c, &f, index, FieldKind::Binding, &v, ctx.file, ptr, ctx.scope});
    }
  }

  // ---- references ----

  // Children of `from` named `part`: the one match, or null with an error.
  GameObject* step(const std::vector<GameObject*>& candidates, std::string_view part,
                   std::string_view path, const std::string& file, const std::string& ptr) {
    // Counts all matches instead of stopping at the first, so that siblings sharing a name are
    // reported and not picked by order. Destroyed objects do not count.
    GameObject* found = nullptr;
    int count = 0;
    for (GameObject* o : candidates)
      if (!o->destroyed() && o->name() == part) {
        if (!found) found = o;
        ++count;
      }
    if (count == 0) {
      error(file, ptr,
            "dangling reference '" + std::string(path) + "': no object named '" +
                std::string(part) + "'");
      return nullptr;
    }
    if (count > 1) {
      error(file, ptr,
            "ambiguous path '" + std::string(path) + "': " + std::to_string(count) +
                " objects named '" + std::string(part) + "'");
      return nullptr;
    }
    return found;
  }

  // Follows a path one name at a time. With start null the first name is sought in level, and each
  // later one among the children of the object just found: "A/B" finds A in level, then B under A.
  // Returns null after reporting an error.
  GameObject* walk(const std::vector<GameObject*>& level, GameObject* start, std::string_view path,
                   const std::string& file, const std::string& ptr) {
    GameObject* at_obj = start;
    std::string_view rest = path;
    while (!rest.empty()) {
      size_t slash = rest.find('/');
      std::string_view part = rest.substr(0, slash);
      // When the slash is the last character, rest becomes empty and the loop ends, so "A/" finds
      // the same object as "A". In "A//B" the empty part in the middle is refused.
      rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
      if (part.empty() || part == "." || part == "..") {
        error(file, ptr, "bad object path '" + std::string(path) + "'");
        return nullptr;
      }
      const std::vector<GameObject*>& candidates = at_obj ? at_obj->children() : level;
      at_obj = step(candidates, part, path, file, ptr);
      if (!at_obj) return nullptr;
    }
    return at_obj;
  }

  // A path below a template root; "" and "." name the root itself.
  GameObject* below(GameObject& root, std::string_view path, const std::string& file,
                    const std::string& ptr) {
    if (path.empty() || path == ".") return &root;
    // The empty level is never looked at, because the walk starts from an object.
    return walk({}, &root, path, file, ptr);
  }

  // The two kinds of scope read paths differently. In a scene the first name is a root object, one
  // leading slash is allowed, and an empty path is an error. In a template the path starts below
  // the root, whose own name does not appear, so renaming an instance leaves its inner references
  // intact.
  GameObject* lookup(size_t scope, std::string_view path, const std::string& file,
                     const std::string& ptr) {
    const Scope& s = scopes_[scope];
    if (s.template_root) {
      // front() on an empty vector is undefined, so a scope without a root ends here.
      if (s.roots.empty()) return nullptr;
      return below(*s.roots.front(), path, file, ptr);
    }
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) {
      error(file, ptr, "empty object path");
      return nullptr;
    }
    return walk(s.roots, nullptr, path, file, ptr);
  }

  // Fills one slot. The JSON types were checked before the entry was deferred, which is why values
  // are read here without tests. On an error the slot is not written.
  void resolve_one(const Pending& p) {
    void* field_slot = p.field->address(*p.component);
    void* slot = p.index == kWhole ? field_slot : p.field->list_element(field_slot, p.index);
    const json& v = *p.value;
    switch (p.kind) {
      case FieldKind::Object:
      case FieldKind::Transform: {
        GameObject* o = lookup(p.scope, v.get<std::string>(), p.file, p.pointer);
        if (!o) return;
        if (p.kind == FieldKind::Object)
          *static_cast<Ref<GameObject>*>(slot) = Ref<GameObject>(o);
        else
          *static_cast<TransformRef*>(slot) = TransformRef(Ref<GameObject>(o));
        return;
      }
      case FieldKind::Component: {
        std::string path = v.is_string() ? v.get<std::string>() : v["object"].get<std::string>();
        // The type comes from the value if given, else from the field. If both are empty, type
        // stays null and the first live component on the object is taken.
        std::string type_name = v.is_object() && v.contains("type")
                                    ? v["type"].get<std::string>()
                                    : std::string(p.field->target_name);
        GameObject* o = lookup(p.scope, path, p.file, p.pointer);
        if (!o) return;
        const ComponentType* type = nullptr;
        if (!type_name.empty()) {
          type = Registry::instance().find(type_name);
          if (!type) return error(p.file, p.pointer, "unknown component type '" + type_name + "'");
        }
        // Takes the first component that is of the type or derived from it, in the object's own
        // order.
        Component* found = nullptr;
        for (const auto& owned : o->components())
          if (owned && !owned->destroyed() && (!type || type->is_instance(*owned))) {
            found = owned.get();
            break;
          }
        if (!found)
          return error(p.file, p.pointer,
                       "dangling reference '" + path + "': no " +
                           (type_name.empty() ? std::string("component") : type_name) + " on it");
        // An explicit "type" may name a component that exists on the object but does not suit the
        // field, so the assignment can still refuse it.
        if (!p.field->assign_component(slot, found))
          return error(
              p.file, p.pointer,
              type_name + " on '" + path + "' is not a " + std::string(p.field->target_name));
        return;
      }
      case FieldKind::Binding: {
        std::string path = v["target"].get<std::string>();
        GameObject* o = lookup(p.scope, path, p.file, p.pointer + "/target");
        if (!o) return;
        Binding& b = *static_cast<Binding*>(slot);
        // One component with the operation is enough. The target is stored after this test, so a
        // binding whose operation nobody offers stays without a target.
        bool handled = false;
        for (const auto& owned : o->components())
          if (owned && owned->cached_type().find_operation(b.operation)) handled = true;
        if (!handled)
          return error(p.file, p.pointer + "/operation",
                       "no component on '" + path + "' has the operation '" +
                           std::string(b.operation.str()) + "'");
        b.target = Ref<GameObject>(o);
        return;
      }
      default:
        return;
    }
  }

  World& world_;
  Content& content_;
  bool collect_;
  // Opened with the Builder, before the first object is created through it.
  World::Construction construction_;
  // Indexed by the scope numbers in Ctx and Pending, so entries are never removed or reordered.
  std::vector<Scope> scopes_;
  std::vector<Pending> pending_;
  std::vector<std::shared_ptr<const Template>> kept_;
};

// Reads the top level of a scene and builds every root object. settings may be null, as when
// checking; then the block is checked for its type and not copied.
void build_scene(Builder& b, const json& doc, const std::string& label, json* settings) {
  if (!doc.is_object())
    return b.error(label, "", expected("a scene object {\"objects\": [...]}", doc));
  for (const auto& [key, value] : doc.items())
    if (key != "objects" && key != "settings")
      b.error(label, at("", key), "unknown key '" + key + "'");
  if (auto s = doc.find("settings"); s != doc.end()) {
    if (!s->is_object())
      b.error(label, "/settings", expected("object", *s));
    else if (settings)
      *settings = *s;
  }
  auto objects = doc.find("objects");
  if (objects == doc.end()) return b.error(label, "", "missing \"objects\"");
  if (!objects->is_array()) return b.error(label, "/objects", expected("array", *objects));
  // An unknown key or bad settings stops a load here, before any object is made.
  if (b.failed()) return;
  size_t scope = b.new_scope(false);
  Ctx ctx{label, scope, {}};
  std::vector<GameObject*> roots;
  for (size_t i = 0; i < objects->size() && !b.failed(); ++i) {
    GameObject* o = b.node((*objects)[i], nullptr, ctx, at("/objects", i));
    // An object that came back with errors is recorded too, otherwise discard() would miss it.
    if (o) {
      roots.push_back(o);
      b.tops.push_back(o);
    }
  }
  // Must come before resolve(), because scene paths start from these roots.
  b.set_scope_roots(scope, roots);
  if (!b.failed()) b.resolve();
}

// One tree whose references resolve from its root (templates and snippets).
GameObject* build_rooted(Builder& b, const json& node, const std::string& label,
                         std::vector<std::string> chain, GameObject* parent) {
  // A rooted scope keeps references inside the tree, even when the root is attached to a parent.
  // chain starts with the template's own name, so a template that includes itself is caught at the
  // first step; a snippet passes an empty chain.
  size_t scope = b.new_scope(true);
  Ctx ctx{label, scope, std::move(chain)};
  GameObject* root = b.node(node, parent, ctx, "");
  if (root) {
    b.tops.push_back(root);
    b.set_scope_roots(scope, {root});
  }
  if (!b.failed()) b.resolve();
  return root;
}

// A world of its own for checks, leaving the current world current afterwards.
template <class F>
void in_scratch_world(F&& f) {
  // May be null when no world exists yet, in which case there is nothing to restore.
  World* previous = World::current();
  {
    // The inner block ends the scratch world before the previous one is made current again.
    World scratch;
    f(scratch);
  }
  if (previous) previous->make_current();
}

// The last step shared by templates and snippets: either everything is removed and the first error
// returned, or the placed root is finished.
Instantiated finish_rooted(Builder& b, GameObject* root, const Vec3* position,
                           const Quat* rotation) {
  Instantiated out;
  if (!b.errors.empty()) {
    b.discard();
    out.error = b.errors.front();
    return out;
  }
  // root is not null here, because node() returns null only after reporting an error. These set
  // the world position and rotation, replacing the values from the JSON; a null pointer keeps
  // those.
  if (position) root->transform().set_position(*position);
  if (rotation) root->transform().set_rotation(*rotation);
  // Finishing can run component code that destroys the new object, so the root is read back
  // through a handle instead of the raw pointer.
  Ref<GameObject> handle(root);
  b.finish();
  out.root = handle.get();
  return out;
}

}  // namespace

// Builds the new scene completely before calling before_awake, so a scene with errors is removed
// without the hook ever running and whatever the hook would clear is still there. After the hook
// the construction is finished.
SceneBuild load_scene_json(World& world, Content& content, const json& doc, std::string_view label,
                           const std::function<void()>& before_awake) {
  SceneBuild out;
  Builder b(world, content, false);
  build_scene(b, doc, std::string(label), &out.settings);
  if (!b.errors.empty()) {
    b.discard();
    out.error = b.errors.front();
    // build_scene copies the settings before it reads the objects, so a failed load has to drop
    // them again.
    out.settings = json();
    return out;
  }
  out.roots = b.tops;
  // Taken before the hook and finish(), as either may destroy some of these objects. The returned
  // list is made again from the handles that still lead to an object.
  std::vector<Ref<GameObject>> handles(out.roots.begin(), out.roots.end());
  if (before_awake) {
    // Keep the new scene through whatever the hook clears.
    for (GameObject* o : out.roots) o->set_keep_across_scenes(true);
    before_awake();
    // Cleared before finish(), so the roots are ordinary scene objects again when their
    // construction ends.
    for (GameObject* o : out.roots) o->set_keep_across_scenes(false);
  }
  b.finish();
  out.roots.clear();
  for (auto& h : handles)
    if (GameObject* o = h.get()) out.roots.push_back(o);
  return out;
}

// A file that cannot be read or parsed returns its error without touching the world or calling the
// hook. parsed lives until the load returns, which the pending references need.
SceneBuild load_scene_file(World& world, Content& content, const std::filesystem::path& file,
                           const std::function<void()>& before_awake) {
  JsonFile parsed = read_json_file(file, content.label(file), JsonKind::Scene);
  if (!parsed.ok()) {
    SceneBuild out;
    out.error = parsed.error;
    return out;
  }
  return load_scene_json(world, content, *parsed.json, content.label(file), before_awake);
}

// Reports failure through the result and logs nothing, for callers that handle errors themselves.
// source is not kept by the Builder, so it must live through the call.
Instantiated try_instantiate(World& world, Content& content, const Template& source,
                             const Vec3* position, const Quat* rotation, GameObject* parent) {
  Builder b(world, content, false);
  GameObject* root =
      build_rooted(b, source.data(), content.label(source.file()), {source.asset_name()}, parent);
  return finish_rooted(b, root, position, rotation);
}

// Logs an error and also passes it to the SceneManager if the world has one.
GameObject* instantiate(World& world, const Template& source, const Vec3& position,
                        const Quat& rotation, GameObject* parent) {
  Instantiated made =
      try_instantiate(world, content_of(world), source, &position, &rotation, parent);
  if (made.error) {
    log_engine("scenes", made.error->text());
    if (auto* scenes = world.find_system<SceneManager>()) scenes->report_content_error(*made.error);
  }
  return made.root;
}

GameObject* instantiate(World& world, std::string_view template_name, const Vec3& position,
                        const Quat& rotation, GameObject* parent) {
  std::string why;
  // Holding the shared pointer in this function keeps the template alive during the call below.
  // That call reports its own build errors, so the lookup is all that needs reporting here.
  auto source = content_of(world).get<Template>(template_name, &why);
  if (!source) {
    log_engine("scenes", "cannot instantiate: " + why);
    if (auto* scenes = world.find_system<SceneManager>())
      scenes->report_content_error(
          ContentError{"templates", "", 0, 0, "cannot instantiate: " + why});
    return nullptr;
  }
  return instantiate(world, *source, position, rotation, parent);
}

// Builds a snippet that is no template, so the chain is empty and error pointers start at the
// node. Its own transform is kept.
Instantiated build_object_json(World& world, Content& content, const json& node,
                               std::string_view label, GameObject* parent) {
  Builder b(world, content, false);
  GameObject* root = build_rooted(b, node, std::string(label), {}, parent);
  return finish_rooted(b, root, nullptr, nullptr);
}

// Adds to errors without clearing it, so one list can serve several checks. Nothing is finished,
// so the objects are discarded while still under construction.
void check_scene_json(Content& content, const json& doc, std::string_view label,
                      std::vector<ContentError>& errors) {
  in_scratch_world([&](World& scratch) {
    Builder b(scratch, content, true);
    build_scene(b, doc, std::string(label), nullptr);
    b.discard();
    errors.insert(errors.end(), b.errors.begin(), b.errors.end());
  });
}

// Starts the chain with the template's own name, as try_instantiate does, so that a check finds
// the same cycles as a real load.
void check_template(Content& content, const Template& source, std::vector<ContentError>& errors) {
  in_scratch_world([&](World& scratch) {
    Builder b(scratch, content, true);
    build_rooted(b, source.data(), content.label(source.file()), {source.asset_name()}, nullptr);
    b.discard();
    errors.insert(errors.end(), b.errors.begin(), b.errors.end());
  });
}

// Lets look see the tree with its references resolved but its construction not finished. The root
// is destroyed right after, so look must not keep the reference. On failure look is not called,
// and the first error is stored if error is not null.
bool inspect_template(Content& content, const Template& source,
                      const std::function<void(const GameObject& root)>& look,
                      ContentError* error) {
  bool ok = false;
  in_scratch_world([&](World& scratch) {
    Builder b(scratch, content, false);
    GameObject* root = build_rooted(b, source.data(), content.label(source.file()),
                                    {source.asset_name()}, nullptr);
    ok = root && b.errors.empty();
    if (ok) {
      look(*root);
    } else if (error && !b.errors.empty()) {
      *error = b.errors.front();
    }
    b.discard();
  });
  return ok;
}

}  // namespace corvane
