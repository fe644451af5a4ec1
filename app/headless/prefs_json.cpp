/*
 * Moves saved progress between a store and a JSON file. On import the file is parsed,
 * normalize_prefs() unwraps typed values into simple ones, and only then is the store given the
 * document, so a mistake in the file's form never reaches it. On export the text is built in full
 * first and then handed to replace_file_or_report(), so a failed export leaves the previous file
 * in place.
 */
#include "app/headless/prefs_json.h"

#include "app/headless/output_file.h"
#include "engine/scenes/content.h"
#include "engine/store/store.h"

namespace corvane::app {

// Builds a new document and gives up at the first key that does not fit, so the caller gets either
// all the keys or none.
std::optional<nlohmann::json> normalize_prefs(const nlohmann::json& doc, std::string& error) {
  if (!doc.is_object()) {
    error = "expected a JSON object of key: value";
    return std::nullopt;
  }
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [key, value] : doc.items()) {
    if (!value.is_object()) {
      out[key] = value;  // the store checks simple values itself
      continue;
    }
    // The single member's name is the type and its value the content, so both {} and {"int": 1,
    // "float": 2} are refused here.
    if (value.size() != 1) {
      error = "key '" + excerpt(key) + "': a typed value has exactly one of int, float, string";
      return std::nullopt;
    }
    const auto it = value.begin();
    const std::string& type = it.key();
    const nlohmann::json& inner = it.value();
    // Nothing is converted between types: {"int": 1.5} and {"string": 5} both end in the error
    // below, while a float accepts any number.
    if ((type == "int" && inner.is_number_integer()) || (type == "string" && inner.is_string())) {
      out[key] = inner;
    } else if (type == "float" && inner.is_number()) {
      out[key] = inner.get<double>();  // stays a float even when written as 1
    } else {
      error = "key '" + excerpt(key) + "': \"" + excerpt(type) + "\" does not fit " +
              json_excerpt(inner);
      return std::nullopt;
    }
  }
  return out;
}

bool import_prefs_file(Store& store, const std::filesystem::path& file, std::string& error) {
  JsonFile read = read_json_file(file, file.string(), JsonKind::Prefs);
  if (!read.ok()) {
    error = read.error.text();
    return false;
  }
  std::string why;
  auto simple = normalize_prefs(*read.json, why);
  if (!simple) {
    error = file.string() + ": " + why;
    return false;
  }
  StoreResult r = store.import_json(*simple);
  if (!r.ok) {
    error = file.string() + ": " + r.error;
    return false;
  }
  return true;
}

bool export_prefs_file(const Store& store, const std::filesystem::path& file, std::string& error) {
  const nlohmann::json doc = store.export_json();
  std::string text;
  try {
    text = doc.dump(2) + "\n";
  } catch (const nlohmann::json::type_error&) {
    // Text that is not UTF-8 cannot be JSON; name the key rather than guess at the bytes.
    for (const auto& [key, value] : doc.items()) {
      // dump() throws on text that is not UTF-8 without telling which key holds it, so the values
      // are dumped one at a time to find the culprit. If they all pass, the bad bytes must be in a
      // key.
      try {
        (void)value.dump();
      } catch (const nlohmann::json::type_error&) {
        error = "cannot write the saved progress " + file.string() + ": key '" + excerpt(key) +
                "' holds text that is not UTF-8";
        return false;
      }
    }
    error = "cannot write the saved progress " + file.string() + ": a key is not UTF-8";
    return false;
  }
  return replace_file_or_report(file, text, "the saved progress", error);
}

}  // namespace corvane::app
