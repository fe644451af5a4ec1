/*
 * Turns fields of a parsed JSON object into typed C++ values and records the first fault as a path
 * and a reason. The scalar reads look a key up, check its type and range, and write the output
 * only when the checks pass. They share error_: fail() fills it and the other methods test it
 * through ok(), so a caller can run a row of reads and check once at the end.
 */
#include "engine/animation/json_fields.h"

#include <cmath>
#include <limits>

#include "engine/runtime/json_pointer.h"

namespace corvane::animation_json {

namespace {

// The pointer refers into obj and lasts only while obj is left unchanged. A value that is not an
// object has no keys, so the lookup gives null as for an absent key.
const nlohmann::json* find(const nlohmann::json& obj, std::string_view key) {
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}
}  // namespace

std::string child_path(const std::string& path, std::string_view key) {
  return path + "/" + json_pointer_token(key);
}
std::string child_path(const std::string& path, size_t index) {
  return path + "/" + std::to_string(index);
}

std::string_view json_type_name(const nlohmann::json& j) {
  if (j.is_null()) return "null";
  if (j.is_boolean()) return "a bool";
  // is_number() is also true for integers, so this test has to come first; 2.0 is stored as a
  // float and reads as "a number".
  if (j.is_number_integer()) return "an integer";
  if (j.is_number()) return "a number";
  if (j.is_string()) return "a string";
  if (j.is_array()) return "an array";
  return "an object";
}

bool Reader::fail(const std::string& path, std::string_view what) {
  // A later fault never replaces the first, and the added ": " keeps error_ non-empty even for an
  // empty reason, so ok() turns false.
  if (error_.empty()) error_ = (path.empty() ? std::string("/") : path) + ": " + std::string(what);
  return false;
}

bool Reader::expect_object(const nlohmann::json& j, const std::string& path) {
  if (!ok()) return false;
  if (!j.is_object())
    return fail(path, "expected an object, got " + std::string(json_type_name(j)));
  return true;
}

bool Reader::expect_array(const nlohmann::json& j, const std::string& path) {
  if (!ok()) return false;
  if (!j.is_array()) return fail(path, "expected an array, got " + std::string(json_type_name(j)));
  return true;
}

bool Reader::only_keys(const nlohmann::json& obj, const std::string& path,
                       std::initializer_list<std::string_view> allowed) {
  if (!ok()) return false;
  // obj must be an object, since key() throws on the elements of an array. The scan stops at the
  // first unknown key; an empty object passes.
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool known = false;
    for (std::string_view a : allowed) known = known || a == it.key();
    if (!known) {
      std::string list;
      for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
      return fail(child_path(path, it.key()), "unknown key (expected one of: " + list + ")");
    }
  }
  return true;
}

bool Reader::number(const nlohmann::json& obj, const std::string& path, std::string_view key,
                    float& out, bool required) {
  if (!ok()) return false;
  const nlohmann::json* v = find(obj, key);
  if (!v) return required ? fail(child_path(path, key), "missing (a number)") : true;
  if (!v->is_number())
    return fail(child_path(path, key), "expected a number, got " + std::string(json_type_name(*v)));
  // Read as double first: 1e300 fits a double and is refused here, while converting it straight to
  // float would be undefined. Whole numbers are accepted too, so 3 gives 3.0f.
  const double d = v->get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
    return fail(child_path(path, key), "number out of range");
  out = static_cast<float>(d);
  return true;
}

bool Reader::integer(const nlohmann::json& obj, const std::string& path, std::string_view key,
                     int32_t& out, bool required) {
  if (!ok()) return false;
  const nlohmann::json* v = find(obj, key);
  if (!v) return required ? fail(child_path(path, key), "missing (an integer)") : true;
  if (!v->is_number_integer())
    return fail(child_path(path, key),
                "expected an integer, got " + std::string(json_type_name(*v)));
  // Unsigned values are compared as uint64_t, because 18446744073709551615 read as int64_t would
  // become -1 and pass. The signed branch handles values such as -5 and needs both bounds.
  if (v->is_number_unsigned() ? v->get<uint64_t>() > uint64_t(INT32_MAX)
                              : (v->get<int64_t>() < INT32_MIN || v->get<int64_t>() > INT32_MAX))
    return fail(child_path(path, key), "integer out of range");
  out = static_cast<int32_t>(v->get<int64_t>());
  return true;
}

bool Reader::boolean(const nlohmann::json& obj, const std::string& path, std::string_view key,
                     bool& out, bool required) {
  if (!ok()) return false;
  const nlohmann::json* v = find(obj, key);
  if (!v) return required ? fail(child_path(path, key), "missing (true or false)") : true;
  if (!v->is_boolean())
    return fail(child_path(path, key), "expected a bool, got " + std::string(json_type_name(*v)));
  out = v->get<bool>();
  return true;
}

bool Reader::string(const nlohmann::json& obj, const std::string& path, std::string_view key,
                    std::string& out, bool required) {
  if (!ok()) return false;
  const nlohmann::json* v = find(obj, key);
  if (!v) return required ? fail(child_path(path, key), "missing (a string)") : true;
  if (!v->is_string())
    return fail(child_path(path, key), "expected a string, got " + std::string(json_type_name(*v)));
  out = v->get<std::string>();
  return true;
}

bool Reader::argument(const nlohmann::json& obj, const std::string& path, std::string_view key,
                      StoredValue& out) {
  if (!ok()) return false;
  // Cleared before the lookup, so an absent or null key, or a value that is refused, leaves a
  // default value instead of the caller's old one.
  out = StoredValue{};
  const nlohmann::json* v = find(obj, key);
  if (!v || v->is_null()) return true;
  const std::string at = child_path(path, key);
  if (v->is_boolean()) {
    out.type = ValueType::Bool;
    out.b = v->get<bool>();
  } else if (v->is_number_integer()) {
    int32_t i = 0;
    // The integer test precedes the general number test, so 3 becomes Int and 3.0 Float. Going
    // through integer() applies the int32 range check: 3000000000 fails here rather than turning
    // into a Float.
    if (!integer(obj, path, key, i, true)) return false;
    out.type = ValueType::Int;
    out.i = i;
  } else if (v->is_number()) {
    float f = 0;
    if (!number(obj, path, key, f, true)) return false;
    out.type = ValueType::Float;
    out.f = f;
  } else if (v->is_string()) {
    out.type = ValueType::String;
    out.s = v->get<std::string>();
  } else if (v->is_array() && v->size() == 3 && (*v)[0].is_number() && (*v)[1].is_number() &&
             (*v)[2].is_number()) {
    // The size is tested before the elements are indexed, so a shorter array is not read past its
    // end; [1, 2] or [1, 2, "a"] drops to the error below.
    out.type = ValueType::Vec3;
    out.v = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
  } else {
    return fail(at, "expected an int, float, bool, string or [x, y, z], got " +
                        std::string(json_type_name(*v)));
  }
  return true;
}

}  // namespace corvane::animation_json
