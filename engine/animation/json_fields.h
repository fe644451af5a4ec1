#pragma once
// Reading animation assets from JSON with errors that name the JSON path (RFC 6901 pointers,
// e.g. "/layers/0/states/2/clip"). Internal to engine/animation.
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/runtime/binding.h"

namespace corvane::animation_json {

std::string child_path(const std::string& path, std::string_view key);
std::string child_path(const std::string& path, size_t index);

// Collects the first error; every read after a failure is a no-op returning false.
class Reader {
 public:
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  bool fail(const std::string& path, std::string_view what);

  bool expect_object(const nlohmann::json& j, const std::string& path);
  bool expect_array(const nlohmann::json& j, const std::string& path);
  // Any key not listed is an error (a misspelt key should not be silently ignored).
  bool only_keys(const nlohmann::json& obj, const std::string& path,
                 std::initializer_list<std::string_view> allowed);

  // Optional keys keep `out` when absent; required ones fail.
  bool number(const nlohmann::json& obj, const std::string& path, std::string_view key, float& out,
              bool required);
  bool integer(const nlohmann::json& obj, const std::string& path, std::string_view key,
               int32_t& out, bool required);
  bool boolean(const nlohmann::json& obj, const std::string& path, std::string_view key, bool& out,
               bool required);
  bool string(const nlohmann::json& obj, const std::string& path, std::string_view key,
              std::string& out, bool required);
  // A message argument: int, float, bool, string or [x, y, z]; null or absent is none.
  bool argument(const nlohmann::json& obj, const std::string& path, std::string_view key,
                StoredValue& out);

 private:
  std::string error_;
};

std::string_view json_type_name(const nlohmann::json& j);

}  // namespace corvane::animation_json
