/*
 * Forwards each preference call to one store, chosen anew on every call: the installed one, or a
 * private in-memory one. Installing a store therefore takes effect with the next call, and values
 * already written to the fallback are not carried over.
 */
#include "game/core/player_prefs.h"

#include <memory>

#include "engine/store/store.h"

namespace corvane::game {

namespace {
// Private to this file: Prefs has its own pointer and fallback, so a store installed in one class
// is not seen by the other.
Store* g_installed = nullptr;

std::unique_ptr<Store>& fallback() {
  static std::unique_ptr<Store> store = Store::open_in_memory();
  return store;
}
}  // namespace

void PlayerPrefs::use(Store* store) {
  g_installed = store;
}

void PlayerPrefs::reset_fallback() {
  // Frees the old fallback, so references to it from store() become invalid; an installed store is
  // untouched.
  fallback() = Store::open_in_memory();
}

Store& PlayerPrefs::store() {
  return g_installed ? *g_installed : *fallback();
}

int32_t PlayerPrefs::get_int(std::string_view key, int32_t default_value) {
  return store().get_int(key, default_value);
}
float PlayerPrefs::get_float(std::string_view key, float default_value) {
  return store().get_float(key, default_value);
}
std::string PlayerPrefs::get_string(std::string_view key, std::string_view default_value) {
  return store().get_string(key, default_value);
}
bool PlayerPrefs::has_key(std::string_view key) {
  return store().has_key(key);
}
bool PlayerPrefs::set_int(std::string_view key, int32_t value) {
  return store().set_int(key, value);
}
bool PlayerPrefs::set_float(std::string_view key, float value) {
  return store().set_float(key, value);
}
bool PlayerPrefs::set_string(std::string_view key, std::string_view value) {
  return store().set_string(key, value);
}
bool PlayerPrefs::delete_key(std::string_view key) {
  return store().delete_key(key);
}
bool PlayerPrefs::delete_all() {
  return store().delete_all();
}

}  // namespace corvane::game
