/*
 * Registers a rule that reads the scene files of the content root in turn and hands each parsed
 * one to check_level_tables(). That finds the spawner and the starter, and check_lists() tests
 * each of their lists against its Entry kind through wrong_entry(). Faults are appended to the
 * shared errors vector and checking goes on, so one run reports them together.
 */
#include "game/enemies/level_table_rule.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/scenes/content.h"
#include "engine/scenes/json_reader.h"
#include "engine/scenes/validate.h"
#include "game/enemies/scene_component.h"

namespace corvane::game {

namespace {

using nlohmann::json;

// More than this many waves or vehicles in one level would never end, and the sums of them
// must stay far from the int range.
constexpr int64_t kMostInALevel = 1000;

// Named asks for a non-empty string; the others ask for whole numbers from 0, 1 and 2 in this
// order, with kMostInALevel as their common top.
enum class Entry { Count, AtLeastOne, WaveBound, Named };

struct List {
  const char* field;
  Entry entry;
};

// What one entry must be, or empty when it is fine.
std::string wrong_entry(const json& v, Entry kind) {
  if (kind == Entry::Named)
    return v.is_string() && !v.get<std::string>().empty() ? "" : "is not set";
  if (!v.is_number_integer()) return "is not a whole number";
  // An unsigned value can exceed int64_t and would turn negative in the cast. Cutting it to 2^31
  // first keeps it above the limit, so it fails as too large.
  const int64_t n = v.is_number_unsigned()
                        ? static_cast<int64_t>(std::min<uint64_t>(v.get<uint64_t>(), 1u << 31))
                        : v.get<int64_t>();
  const int64_t lo = kind == Entry::Count ? 0 : kind == Entry::AtLeastOne ? 1 : 2;
  if (n >= lo && n <= kMostInALevel) return "";
  const char* need = kind == Entry::Count        ? "a count from 0"
                     : kind == Entry::AtLeastOne ? "at least 1 (a level with no waves is won "
                                                   "at once), up"
                                                 : "a wave size bound from 2";
  return "is " + json_excerpt(v) + "; expected " + need + " to " + std::to_string(kMostInALevel);
}

void check_lists(const FoundComponent& where, std::initializer_list<List> lists,
                 std::string_view label, std::vector<ContentError>& errors) {
  if (!where.component) return;
  const std::string type = where.component->value("type", "");
  for (const List& list : lists) {
    const std::string at = where.pointer + "/" + list.field;
    const auto f = where.component->find(list.field);
    // Without an array there are no entries to look at, so this is the one error for the list.
    if (f == where.component->end() || !f->is_array()) {
      errors.push_back({std::string(label), at, 0, 0,
                        type + "." + list.field + " is missing: it needs an entry for each of " +
                            std::to_string(kLevelCount) + " levels"});
      continue;
    }
    const auto size = static_cast<int64_t>(f->size());
    // Entry 0 is no level: a short list of four entries ends at level 3 and lacks 4 onward, and an
    // empty one is reported as ending at 0 and lacking 1 onward. The entries it does have are
    // still checked.
    if (size < kLevelCount + 1) {
      errors.push_back({std::string(label), at, 0, 0,
                        type + "." + list.field + " ends at level " +
                            std::to_string(std::max<int64_t>(size - 1, 0)) + " of " +
                            std::to_string(kLevelCount) + ": levels " +
                            std::to_string(std::max<int64_t>(size, 1)) + " to " +
                            std::to_string(kLevelCount) + " have no entry"});
    }
    // Entries past the last level are ignored; for an empty list this is -1 and the loop does not
    // run.
    const int64_t last = std::min<int64_t>(size - 1, kLevelCount);
    for (int64_t level = 1; level <= last; ++level) {
      const std::string why = wrong_entry((*f)[static_cast<size_t>(level)], list.entry);
      if (why.empty()) continue;
      errors.push_back(
          {std::string(label), at + "/" + std::to_string(level), 0, 0,
           type + "." + list.field + " of level " + std::to_string(level) + " " + why});
    }
  }
}

void run_rule(Content& content, std::vector<ContentError>& errors) {
  const auto dir = content.root() / "scenes";
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return;
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.path().extension() == ".json" && e.path().filename() != "index.json")
      files.push_back(e.path());
  // Directory order is unspecified; sorting keeps the order of the errors the same from run to
  // run.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    JsonFile parsed = read_json_file(file, content.label(file));
    // A file that does not parse adds no error from this rule.
    if (parsed.ok()) check_level_tables(*parsed.json, content.label(file), errors);
  }
}

// Nothing here reads this value: its initializer adds the rule during static initialization.
const bool registered = [] {
  add_content_rule("level tables cover every level", &run_rule);
  return true;
}();

}  // namespace

void check_level_tables(const json& scene, std::string_view label,
                        std::vector<ContentError>& errors) {
  // The const operator[] below must not be used on a missing key, so this test comes first.
  if (!scene.is_object() || !scene.contains("objects")) return;
  const FoundComponent spawner =
      find_scene_component(scene["objects"], "/objects", "enemy_spawner");
  const FoundComponent starter = find_scene_component(scene["objects"], "/objects", "game_starter");
  check_lists(spawner,
              {{"number_of_waves", Entry::AtLeastOne},
               {"max_number_of_waves", Entry::WaveBound},
               {"number_of_helis", Entry::Count},
               {"number_of_humvees", Entry::Count}},
              label, errors);
  check_lists(starter, {{"env_array", Entry::Named}, {"env_array_pos", Entry::Named}}, label,
              errors);
}

}  // namespace corvane::game
