#pragma once
// Saved progress as JSON for --prefs-in/--prefs-out. Two forms are read:
//   simple: {"total_coins": 100, "sound_value": 0.5, "lang": "en"}  (a number with a fraction or
//           an exponent is a float, other numbers are ints)
//   typed:  {"total_coins": {"int": 100}, "sound_value": {"float": 1}, "lang": {"string": "en"}}
// and may be mixed. Exports use the simple form.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace corvane {
class Store;
}

namespace corvane::app {

// The simple form of a document in either form, or nullopt with error naming the key.
std::optional<nlohmann::json> normalize_prefs(const nlohmann::json& doc, std::string& error);
// Reads a file and merges it into the store; false with a one-line error naming file and key.
bool import_prefs_file(Store& store, const std::filesystem::path& file, std::string& error);
bool export_prefs_file(const Store& store, const std::filesystem::path& file, std::string& error);

}  // namespace corvane::app
