/*
 * Picks a locale string from the environment, or from a caller's reader, by fixed precedence, and
 * tells whether a locale tag is Chinese by its first characters.
 */
#include "engine/services/locale.h"

#include <cstdlib>

namespace corvane {

std::string system_locale(const EnvironmentReader& read) {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::optional<std::string> value;
    if (read) {
      value = read(name);
    } else if (const char* text = std::getenv(name)) {
      value = std::string(text);
    }
    // An empty variable counts as unset: with LC_ALL empty, LC_MESSAGES unset and LANG "zh_CN",
    // the result is "zh_CN".
    if (value && !value->empty()) return *value;
  }
  return {};
}

bool chinese_locale(std::string_view locale) {
  if (locale.size() < 2) return false;
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  if (lower(locale[0]) != 'z' || lower(locale[1]) != 'h') return false;
  // "zh" alone or followed by a territory, codeset or modifier; not a longer word.
  return locale.size() == 2 || locale[2] == '_' || locale[2] == '-' || locale[2] == '.' ||
         locale[2] == '@';
}

}  // namespace corvane
