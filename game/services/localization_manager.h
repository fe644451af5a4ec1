#pragma once
// The process-wide text table and the language in use. Made on first use: it reads the "lang"
// resource, gives a fresh install its first language and takes the stored one. On android the
// first language is the channel's ("en" for "overseas", else "zh"); a desktop has no sales
// channel, so there it is the system locale's ("zh*" gives Chinese, anything else English). A
// language the run was told to show (--lang) wins over both and over the stored one.
#include <memory>
#include <optional>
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
  // Tests: the next instance() reads the resource and the store again; Chinese is drawable.
  static void reset();
  // A manager over the given table, as instance() would build it (tests).
  static void install(LanguageTable table);

  // The language a launch sets before the menus (the advisory screen): the run's pinned one, or
  // on android the channel's; nullopt on a desktop with a stored choice, which stands.
  static std::optional<std::string_view> launch_language(std::string_view channel);
  // Without a Chinese-capable font, Chinese texts would be boxes: English is shown instead and
  // the stored choice is kept. The window sets it once, before the first scene.
  static void set_chinese_shown(bool shown) { chinese_shown_ = shown; }
  static bool chinese_shown() { return chinese_shown_; }

  // setLang: the language in use, written to the store.
  void set_language(std::string_view language);
  const std::string& language() const { return language_; }
  bool chinese() const { return language_ == kChinese; }
  // The table texts are read from: the language in use, unless Chinese cannot be drawn.
  bool shows_chinese() const { return chinese() && chinese_shown_; }
  // The language texts and pictures appear in.
  std::string_view shown_language() const {
    return chinese() && !chinese_shown_ ? kEnglish : std::string_view(language_);
  }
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
  // A fresh install's language, before any choice is stored.
  static std::string_view first_language(std::string_view channel);

  static inline bool chinese_shown_ = true;

  std::string language_ = std::string(kChinese);
  LanguageTable table_;
};

}  // namespace corvane::game
