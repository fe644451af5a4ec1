#pragma once
// The process-wide text table and the language in use. Made on first use: it reads the "lang"
// resource, gives a fresh install the channel's language ("en" for "overseas", else "zh") and
// takes the stored one.
#include <memory>
#include <string>
#include <string_view>

#include "game/services/language_table.h"

namespace corvane::game {

inline constexpr std::string_view kLanguageResource = "My/lang";
inline constexpr std::string_view kLanguageKey = "lang";
inline constexpr std::string_view kChinese = "zh";
inline constexpr std::string_view kEnglish = "en";

class LocalizationManager {
 public:
  // GetInstance.
  static LocalizationManager& instance();
  // Whether instance() has been made; asking does not make it (making it reads the channel).
  static bool made() { return slot() != nullptr; }
  // Tests: the next instance() reads the resource and the store again.
  static void reset();
  // A manager over the given table, as instance() would build it (tests).
  static void install(LanguageTable table);

  // setLang: the language in use, written to the store.
  void set_language(std::string_view language);
  const std::string& language() const { return language_; }
  bool chinese() const { return language_ == kChinese; }
  // GetValue: the text in the language in use, line breaks already made; null when the key is
  // missing. Never falls back to the other language.
  const std::string* value(std::string_view key) const;
  // The text of `key`, or `fallback` when the table has none (texts set by code keep their
  // literal form when the key is missing).
  std::string_view text_or(std::string_view key, std::string_view fallback) const {
    const std::string* v = value(key);
    return v ? std::string_view(*v) : fallback;
  }
  const LanguageTable& table() const { return table_; }

 private:
  LocalizationManager() = default;
  static std::unique_ptr<LocalizationManager>& slot();
  static void adopt_stored_language(LocalizationManager& manager);

  std::string language_ = std::string(kChinese);
  LanguageTable table_;
};

}  // namespace corvane::game
