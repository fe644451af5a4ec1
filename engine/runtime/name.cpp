/*
 * Keeps one mutex-guarded table that gives each distinct text a small integer, its index in the
 * list of texts, so a Name can be turned back into text by plain indexing.
 */
#include "engine/runtime/name.h"

#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace corvane {

namespace {
struct NameTable {
  std::mutex mutex;
  std::unordered_map<std::string_view, uint32_t> ids;
  std::deque<std::string> texts{std::string()};  // id 0 is the empty name
};
NameTable& table() {
  static NameTable t;
  return t;
}
}  // namespace

Name::Name(std::string_view text) {
  if (text.empty()) return;
  auto& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.ids.find(text);
  if (it != t.ids.end()) {
    id_ = it->second;
    return;
  }
  id_ = static_cast<uint32_t>(t.texts.size());
  // The map key views this stored string, not the caller's text; appending to a deque never moves
  // its elements, so older keys stay valid.
  const std::string& stored = t.texts.emplace_back(text);
  t.ids.emplace(stored, id_);
}

std::string_view Name::str() const {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  return t.texts[id_];
}

size_t Name::count() {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  return t.texts.size() - 1;
}

}  // namespace corvane
