/*
 * Checks that the level table rule reports each gap or bad value in the per-level lists with the
 * exact path, list name and level. The parameterised cases each build a complete in-memory scene,
 * damage one list through a reference into it, run check_level_tables and compare the full list of
 * error texts. A separate test runs the same rule over the shipped mission scene, then over a copy
 * with one entry cut, so that a pass cannot come from a rule that looked at nothing.
 */
#include "game/enemies/level_table_rule.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/scenes/content_root.h"
#include "engine/scenes/json_reader.h"

namespace corvane::game {
namespace {

using nlohmann::json;

// Entry 0 unused, then one entry a level.
json per_level(const json& each) {
  // The null placeholder makes the index equal the level number, so 30 levels give 31 entries and
  // a case can write [12] to mean level 12.
  json list = json::array({nullptr});
  for (int level = 1; level <= kLevelCount; ++level) list.push_back(each);
  return list;
}

// The baseline has to pass the rule untouched, as the "complete" case expects no errors; otherwise
// every other case would report extra texts. Zero helis is a valid count, while zero waves is not.
json complete_scene() {
  return {{"objects",
           {{{"name", "starter"},
             {"components",
              {{{"type", "game_starter"},
                {"env_array", per_level("env_level_1")},
                {"env_array_pos", per_level("starter/slot")}}}}},
            {{"name", "spawner"},
             {"components",
              {{{"type", "enemy_spawner"},
                {"number_of_waves", per_level(3)},
                {"max_number_of_waves", per_level(4)},
                {"number_of_helis", per_level(0)},
                {"number_of_humvees", per_level(1)}}}}}}}};
}

// Returns a reference into the scene, so a case's edit lands in the document that is checked. The
// fixed indices rely on the object order in complete_scene.
json& spawner(json& scene) {
  return scene["objects"][1]["components"][0];
}
json& starter(json& scene) {
  return scene["objects"][0]["components"][0];
}

struct TableCase {
  const char* name;
  std::function<void(json&)> damage;
  std::vector<std::string> expected;  // error texts, in order
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name for the
// parameter instead of its raw bytes.
void PrintTo(const TableCase& c, std::ostream* os) {
  *os << c.name;
}

class LevelTables : public ::testing::TestWithParam<TableCase> {};

// Each case damages its own fresh scene, so no edit leaks into the next. Comparing whole vectors
// also fails on an additional error or a different order.
TEST_P(LevelTables, NameTheListAndTheLevel) {
  json scene = complete_scene();
  GetParam().damage(scene);
  std::vector<ContentError> errors;
  check_level_tables(scene, "scenes/1.json", errors);
  std::vector<std::string> texts;
  for (const auto& e : errors) texts.push_back(e.text());
  EXPECT_EQ(texts, GetParam().expected);
}

// These prefixes repeat the indices used by spawner() and starter(); reordering the objects in
// complete_scene means changing both.
const std::string kSpawner = "scenes/1.json: /objects/1/components/0/";
const std::string kStarter = "scenes/1.json: /objects/0/components/0/";

// The value 4294967296 is 2^32, which would wrap to 0 in 32 bits; the expected text quotes it in
// full, so it must be read wider than that.
INSTANTIATE_TEST_SUITE_P(
    All, LevelTables,
    ::testing::Values(
        TableCase{"complete", [](json&) {}, {}},
        TableCase{"waves_dropped_from_level_20",
                  [](json& s) {
                    auto& w = spawner(s)["number_of_waves"];
                    // Keeps indices 0 to 19, so level 19 is the last with an entry and levels 20
                    // to 30 are reported.
                    w.erase(w.begin() + 20, w.end());
                  },
                  {kSpawner + "number_of_waves: enemy_spawner.number_of_waves ends at level 19 "
                              "of 30: levels 20 to 30 have no entry"}},
        TableCase{"empty_helis",
                  [](json& s) { spawner(s)["number_of_helis"] = json::array(); },
                  {kSpawner + "number_of_helis: enemy_spawner.number_of_helis ends at level 0 of "
                              "30: levels 1 to 30 have no entry"}},
        TableCase{"humvees_missing",
                  [](json& s) { spawner(s).erase("number_of_humvees"); },
                  {kSpawner + "number_of_humvees: enemy_spawner.number_of_humvees is missing: it "
                              "needs an entry for each of 30 levels"}},
        TableCase{"negative_helis",
                  [](json& s) { spawner(s)["number_of_helis"][5] = -1; },
                  {kSpawner + "number_of_helis/5: enemy_spawner.number_of_helis of level 5 is -1; "
                              "expected a count from 0 to 1000"}},
        TableCase{"no_waves",
                  [](json& s) { spawner(s)["number_of_waves"][12] = 0; },
                  {kSpawner + "number_of_waves/12: enemy_spawner.number_of_waves of level 12 is "
                              "0; expected at least 1 (a level with no waves is won at once), up "
                              "to 1000"}},
        TableCase{"waves_past_int32",
                  [](json& s) { spawner(s)["number_of_waves"][30] = 4294967296u; },
                  {kSpawner + "number_of_waves/30: enemy_spawner.number_of_waves of level 30 is "
                              "4294967296; expected at least 1 (a level with no waves is won at "
                              "once), up to 1000"}},
        TableCase{"wave_bound_one",
                  [](json& s) { spawner(s)["max_number_of_waves"][1] = 1; },
                  {kSpawner + "max_number_of_waves/1: enemy_spawner.max_number_of_waves of level "
                              "1 is 1; expected a wave size bound from 2 to 1000"}},
        TableCase{"humvees_as_text",
                  [](json& s) { spawner(s)["number_of_humvees"][2] = "2"; },
                  {kSpawner + "number_of_humvees/2: enemy_spawner.number_of_humvees of level 2 "
                              "is not a whole number"}},
        TableCase{"layout_unset",
                  [](json& s) { starter(s)["env_array"][7] = nullptr; },
                  {kStarter + "env_array/7: game_starter.env_array of level 7 is not set"}},
        TableCase{"slots_short",
                  [](json& s) { starter(s)["env_array_pos"].erase(30); },
                  {kStarter + "env_array_pos: game_starter.env_array_pos ends at level 29 of 30: "
                              "levels 30 to 30 have no entry"}}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(LevelTables, TheShippedMissionSceneCoversEveryLevel) {
  JsonFile scene = read_json_file(content_root() / "scenes" / "1.json", "scenes/1.json");
  ASSERT_TRUE(scene.ok()) << scene.error.text();
  std::vector<ContentError> errors;
  check_level_tables(*scene.json, "scenes/1.json", errors);
  for (const auto& e : errors) ADD_FAILURE() << e.text();
  // The rule must have found the tables it checks.
  json damaged = *scene.json;
  // A std::function, because the lambda has to call itself by name to reach nested children.
  std::function<void(json&)> cut = [&](json& nodes) {
    for (auto& node : nodes) {
      // On a node without components, operator[] inserts a null and the loop runs zero times; only
      // the copy is altered.
      for (auto& c : node["components"])
        if (c.value("type", "") == "enemy_spawner") c["number_of_waves"].erase(30);
      if (node.contains("children")) cut(node["children"]);
    }
  };
  cut(damaged["objects"]);
  // Cleared so that the count below covers the damaged copy alone.
  errors.clear();
  check_level_tables(damaged, "scenes/1.json", errors);
  EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
}  // namespace corvane::game
