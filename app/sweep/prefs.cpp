/*
 * Works out the saved progress a run starts from, using the content files the game itself plays.
 * from_content takes waves, helicopters and humvees from the mission scene, follows each layout
 * template to its opening enemies, and keeps one LevelEconomy per level index. for_level then sums
 * the mean rewards of the levels before, spends them down the upgrade list and returns the prefs.
 * A level whose opening enemies cannot be read stays at zero, and without a usable scene the list
 * is empty, so for_level counts the first-run coins alone.
 */
#include "app/sweep/prefs.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>

#include "engine/scenes/json_reader.h"

namespace corvane::app {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int32_t kFirstRunCoins = 100;
// Added for the level right after kLevelNine only: level 10 starts with 4 air strikes, levels 9
// and 11 with 1.
constexpr int32_t kAirStrikesAtLevelNine = 3;
constexpr int32_t kLevelNine = 9;
// The in-mission and menu tutorials' last steps.
constexpr int32_t kInMissionTutorialDone = 5;
constexpr int32_t kMenuTutorialDone = 13;

// The level is the one reached by paying the price, so the order must list a stat's level 2 before
// its level 3.
struct Upgrade {
  const char* stat;
  int32_t level;
  int32_t price;
};
// What a player buys first: weapon 1 (the one every run plays) stat by stat.
constexpr Upgrade kUpgradeOrder[] = {
    {"damage", 2, 500},  {"clipsize", 2, 500},  {"stability", 2, 500},
    {"damage", 3, 1500}, {"clipsize", 3, 1500}, {"stability", 3, 1500},
};

// A failed read gives a JSON null with the reason in why. Callers need no separate error path,
// since their is_object() tests turn null away.
json read_json(const fs::path& file, JsonKind kind, std::string& why) {
  JsonFile read = read_json_file(file, file.string(), kind);
  if (!read.ok()) {
    why = read.error.text();
    return nullptr;
  }
  return std::move(*read.json);
}

// The first component of this type on a root object of the scene.
const json* find_component(const json& scene, const char* type) {
  // The pointer returned points into scene, so the scene must outlive it. The contains tests come
  // first because operator[] on a const json needs the key to exist.
  if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
    return nullptr;
  for (const json& object : scene["objects"]) {
    if (!object.is_object() || !object.contains("components")) continue;
    for (const json& c : object["components"])
      if (c.is_object() && c.value("type", "") == type) return &c;
  }
  return nullptr;
}

// A missing list, an index past its end or a value that is not an integer all read as 0, so a
// short list means none of that enemy on the later levels.
int32_t int_at(const json& component, const char* list, size_t index) {
  if (!component.contains(list) || !component[list].is_array()) return 0;
  const json& values = component[list];
  return index < values.size() && values[index].is_number_integer() ? values[index].get<int32_t>()
                                                                    : 0;
}

// The opening enemies of a level layout template: its override of level_elements, else its base
// template's.
std::optional<size_t> opening_enemies(const fs::path& templates, const std::string& name,
                                      int depth = 0) {
  std::string why;
  const json doc = read_json(templates / (name + ".json"), JsonKind::ContentAsset, why);
  // The depth limit ends a chain of templates that leads back to itself.
  if (!doc.is_object() || depth > 8) return std::nullopt;
  const json::json_pointer override_path("/overrides//array_start_pos/level_elements");
  if (doc.contains(override_path) && doc[override_path].is_array())
    return doc[override_path].size();
  // A template that names a base is settled by that base, so its own components are looked at only
  // when it names none.
  if (doc.contains("template") && doc["template"].is_string())
    return opening_enemies(templates, doc["template"].get<std::string>(), depth + 1);
  if (doc.contains("components") && doc["components"].is_array())
    for (const json& c : doc["components"])
      if (c.is_object() && c.value("type", "") == "array_start_pos" &&
          c.contains("level_elements") && c["level_elements"].is_array())
        return c["level_elements"].size();
  return std::nullopt;
}

}  // namespace

int32_t LevelEconomy::mean_reward() const {
  // With 10 soldiers, 1 helicopter and 2 humvees: 10 × (40 + 1) + 10 = 420. Soldiers can be
  // fractional, hence the rounding.
  return static_cast<int32_t>(std::floor(10 * (4 * soldiers + helicopters) + 5.0 * humvees));
}

// For bound 5 the draws 1, 2, 3 and 4 count as 2, 2, 3 and 4, a mean of 2.75. The early return
// covers bounds that leave no draw above 1 and keeps the division away from zero.
double mean_wave_size(int32_t bound) {
  if (bound <= 2) return 2;
  double sum = 0;
  for (int32_t n = 1; n < bound; ++n) sum += std::clamp(n, 2, 10);
  return sum / (bound - 1);
}

StartingPrefs StartingPrefs::from_content(const fs::path& content, std::ostream& warnings) {
  std::string why;
  const json scene = read_json(content / "scenes" / "1.json", JsonKind::Scene, why);
  const json* spawner = find_component(scene, "enemy_spawner");
  const json* starter = find_component(scene, "game_starter");
  if (!spawner || !starter || !starter->contains("env_array") ||
      !(*starter)["env_array"].is_array()) {
    warnings << "sweep: cannot read the levels' rewards from " << (content / "scenes" / "1.json")
             << (why.empty() ? "" : " (" + why + ")")
             << "; every run starts with a fresh install's prefs\n";
    return StartingPrefs({});
  }
  const json& layouts = (*starter)["env_array"];
  // Sized like env_array so both share the level as index; a level skipped below keeps its zeros
  // and earns nothing.
  std::vector<LevelEconomy> levels(layouts.size());
  for (size_t level = 1; level < layouts.size(); ++level) {
    std::optional<size_t> opening;
    if (layouts[level].is_string())
      opening = opening_enemies(content / "templates", layouts[level].get<std::string>());
    if (!opening) {
      warnings << "sweep: level " << level
               << ": cannot read its opening enemies; it counts as earning nothing\n";
      continue;
    }
    LevelEconomy& e = levels[level];
    // The product uses the mean wave size, so 20 opening enemies and 4 waves with bound 5 make 20
    // + 4 × 2.75 = 31 soldiers.
    e.soldiers = static_cast<double>(*opening) +
                 int_at(*spawner, "number_of_waves", level) *
                     mean_wave_size(int_at(*spawner, "max_number_of_waves", level));
    e.helicopters = int_at(*spawner, "number_of_helis", level);
    e.humvees = int_at(*spawner, "number_of_humvees", level);
  }
  return StartingPrefs(std::move(levels));
}

json StartingPrefs::for_level(int32_t level) const {
  // Summed in 64 bits so many large rewards cannot overflow on the way; the total is cut to the
  // int32 range only when stored.
  int64_t coins = kFirstRunCoins;
  // Levels past the end of the list add nothing, so a high level number is still answered.
  for (int32_t before = 1; before < level && static_cast<size_t>(before) < levels_.size(); ++before)
    coins += levels_[static_cast<size_t>(before)].mean_reward();
  json prefs = {{"total_coins", 0},
                {"air_strike_count", 1 + (level == kLevelNine + 1 ? kAirStrikesAtLevelNine : 0)},
                {"medic_pack_count", 1},
                // Pinned, so a run does not follow the locale of the machine it runs on; the
                // language the balancing runs have always been played in.
                {"lang", "zh"},
                {"levels_unlocked", level},
                {"weapons_unlocked_1", 1},
                {"weapon_sel_1", 1},
                {"weapon_1_damage", 1},
                {"weapon_1_clipsize", 1},
                {"weapon_1_stability", 1}};
  for (const Upgrade& u : kUpgradeOrder) {
    // Stopping at the first upgrade out of reach keeps the order strict. 1200 coins buy damage 2
    // and clipsize 2, then 200 are left and stability stays at 1.
    if (coins < u.price) break;
    coins -= u.price;
    prefs[std::string("weapon_1_") + u.stat] = u.level;
  }
  prefs["total_coins"] = static_cast<int32_t>(std::min<int64_t>(coins, INT32_MAX));
  // On level 1 the tutorial keys are left out altogether rather than written as zero.
  if (level > 1) {
    prefs["ingame_tut"] = kInMissionTutorialDone;
    prefs["main_menu_tut"] = kMenuTutorialDone;
  }
  return prefs;
}

}  // namespace corvane::app
