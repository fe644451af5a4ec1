/*
 * Routes every read and write through store(), which picks the installed store or an in-memory
 * fallback at the moment of the call. Nothing is cached here, so after use() the next call already
 * reaches the new store.
 */
#include "game/core/prefs.h"

#include <memory>

#include "engine/store/store.h"

namespace corvane::game {

namespace {
Store* g_installed = nullptr;

std::unique_ptr<Store>& fallback() {
  // Opened when first needed and held by pointer, so that reset_fallback() can replace it whole.
  static std::unique_ptr<Store> store = Store::open_in_memory();
  return store;
}
}  // namespace

void Prefs::use(Store* store) {
  g_installed = store;
}

void Prefs::reset_fallback() {
  fallback() = Store::open_in_memory();
}

Store& Prefs::store() {
  // The fallback is touched only when nothing is installed. Keep the result no longer than the
  // installation or the fallback lasts, since a reference does not follow later changes.
  return g_installed ? *g_installed : *fallback();
}

int32_t Prefs::get_int(std::string_view key, int32_t default_value) {
  return store().get_int(key, default_value);
}
float Prefs::get_float(std::string_view key, float default_value) {
  return store().get_float(key, default_value);
}
std::string Prefs::get_string(std::string_view key, std::string_view default_value) {
  return store().get_string(key, default_value);
}
bool Prefs::has_key(std::string_view key) {
  return store().has_key(key);
}
bool Prefs::set_int(std::string_view key, int32_t value) {
  return store().set_int(key, value);
}
bool Prefs::set_float(std::string_view key, float value) {
  return store().set_float(key, value);
}
bool Prefs::set_string(std::string_view key, std::string_view value) {
  return store().set_string(key, value);
}
bool Prefs::delete_key(std::string_view key) {
  return store().delete_key(key);
}
bool Prefs::delete_all() {
  return store().delete_all();
}

}  // namespace corvane::game
