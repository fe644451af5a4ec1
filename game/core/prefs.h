#pragma once
// The game's view of the persistent key-value store. The application installs its store once;
// without one (tests, tools) a private in-memory store stands in, so game code never holds the
// store itself and never finds it missing.
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {
class Store;
}

namespace corvane::game {

class Prefs {
 public:
  // Not owned; the caller keeps it alive while installed. nullptr goes back to the fallback.
  static void use(Store* store);
  // Drops the fallback's contents (tests start from a fresh install).
  static void reset_fallback();
  static Store& store();

  static int32_t get_int(std::string_view key, int32_t default_value = 0);
  static float get_float(std::string_view key, float default_value = 0.0f);
  static std::string get_string(std::string_view key, std::string_view default_value = {});
  static bool has_key(std::string_view key);

  // False when the value could not be saved (it still holds for this session).
  static bool set_int(std::string_view key, int32_t value);
  static bool set_float(std::string_view key, float value);
  static bool set_string(std::string_view key, std::string_view value);
  static bool delete_key(std::string_view key);
  static bool delete_all();
};

}  // namespace corvane::game
