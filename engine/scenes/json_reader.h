#pragma once
// The one way JSON comes in from outside: content, scripts, prefs and language files. Every
// read has a size cap for its kind, refuses what is not a regular file (a FIFO, a device, a
// folder), caps the nesting depth, and reports a number too large for a double like any other
// bad value. Errors are one line that names the file and quotes at most a short excerpt.
#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/runtime/file_reader.h"
#include "engine/scenes/content_error.h"

namespace corvane {

enum class JsonKind { Scene, BuildOrder, ContentAsset, Script, Prefs, Language };

struct JsonLimits {
  size_t max_bytes;
  int max_depth;  // arrays and objects, the outermost counting 1
};

JsonLimits json_limits(JsonKind kind);

struct JsonFile {
  std::optional<nlohmann::json> json;  // empty on failure
  ContentError error;
  bool ok() const { return json.has_value(); }
};

// Parses text; malformed JSON gives the line and column, and the JSON path reached so far.
JsonFile parse_json_text(std::string_view text, std::string label,
                         JsonKind kind = JsonKind::ContentAsset);
// Reads and parses a file; `label` names it in errors.
JsonFile read_json_file(const std::filesystem::path& file, std::string label,
                        JsonKind kind = JsonKind::ContentAsset);

// At most max_chars of text for a message, cut on a UTF-8 boundary, control characters shown
// as escapes, "..." when cut.
std::string excerpt(std::string_view text, size_t max_chars = 48);
// A value's JSON text, the same way.
std::string json_excerpt(const nlohmann::json& value, size_t max_chars = 48);

// A number a float field can hold (finite, within the float range).
bool fits_float(const nlohmann::json& value);

}  // namespace corvane
