/*
 * Decides the language a run begins with and serves texts from one shared table. The first
 * instance() call builds the manager, loads and parses the table, then adopts a language: the
 * pinned one, else the stored one, which is written first when the store has none. Lookups choose
 * the map each time, so a change through set_language shows at the next value() call.
 */
#include "game/services/localization_manager.h"

#include "engine/runtime/log.h"
#include "engine/services/locale.h"
#include "engine/services/resources.h"
#include "engine/services/services.h"
#include "game/core/app_services.h"
#include "game/core/prefs.h"
#include "game/services/channels.h"
#include "game/services/host_gateway.h"

namespace corvane::game {

std::unique_ptr<LocalizationManager>& LocalizationManager::slot() {
  static std::unique_ptr<LocalizationManager> manager;
  return manager;
}

std::string_view LocalizationManager::first_language(std::string_view channel) {
  if (!AppServices::on_android())
    return chinese_locale(AppServices::services().locale()) ? kChinese : kEnglish;
  // An empty channel, as passed when no bridge is live, gives Chinese.
  return channel == channels::overseas ? kEnglish : kChinese;
}

std::optional<std::string_view> LocalizationManager::launch_language(std::string_view channel) {
  const std::string& pinned = AppServices::services().language();
  if (!pinned.empty()) return pinned;
  // Comes before the look at the store, so on android a stored choice does not change the answer.
  if (AppServices::on_android()) return first_language(channel);
  if (!Prefs::has_key(kLanguageKey)) return first_language(channel);
  return std::nullopt;
}

void LocalizationManager::adopt_stored_language(LocalizationManager& manager) {
  if (!Prefs::has_key(kLanguageKey)) {
    // Asked on a desktop too, where the answer decides nothing: the query's log line is part
    // of every run's record.
    HostGateway* bridge = HostGateway::reach("getChannel");
    const std::string channel = bridge ? bridge->get_channel() : std::string();
    Prefs::set_string(kLanguageKey, first_language(channel));
  }
  const std::string& pinned = AppServices::services().language();
  // set_language writes to the store too, so a pinned language replaces the stored choice.
  manager.set_language(pinned.empty() ? Prefs::get_string(kLanguageKey) : pinned);
}

LocalizationManager& LocalizationManager::instance() {
  std::unique_ptr<LocalizationManager>& manager = slot();
  if (manager) return *manager;
  // The slot is filled before loading, so a table that cannot be read still leaves a manager: its
  // lookups give null, and the load is not tried again until after reset().
  manager.reset(new LocalizationManager());
  Loaded<std::string> text = AppServices::services().resources().load_text(kLanguageResource);
  if (!text.ok()) {
    log("lang: " + text.error);
  } else {
    std::vector<LanguageLineProblem> problems;
    manager->table_ = parse_language_table(*text.value, problems);
    for (const LanguageLineProblem& p : problems)
      log("lang: " + std::string(kLanguageResource) + " " + p.text() + "; skipped");
  }
  adopt_stored_language(*manager);
  return *manager;
}

void LocalizationManager::reset() {
  slot().reset();
  chinese_shown_ = true;
}

void LocalizationManager::install(LanguageTable table) {
  slot().reset(new LocalizationManager());
  slot()->table_ = std::move(table);
  adopt_stored_language(*slot());
}

void LocalizationManager::set_language(std::string_view language) {
  language_.assign(language);
  Prefs::set_string(kLanguageKey, language);
}

const std::string* LocalizationManager::value(std::string_view key) const {
  const TextMap& texts = shows_chinese() ? table_.zh : table_.en;
  auto it = texts.find(key);
  // The pointer leads into the manager's table and dies with it on reset() or install().
  return it == texts.end() ? nullptr : &it->second;
}

}  // namespace corvane::game
