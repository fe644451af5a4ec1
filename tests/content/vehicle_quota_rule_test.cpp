/*
 * Runs check_vehicle_quotas on a made-up scene: a level that asks for helicopters or humvees needs
 * a layout with start positions for that vehicle. The test registers three layout templates,
 * builds a scene whose spawner holds the quotas and whose starter lists the layouts, then compares
 * the error texts whole and in order. Quotas and layouts pair up by index, so the layout list in
 * the test body and the numbers in the cases have to change together.
 */
#include "game/enemies/vehicle_quota_rule.h"

#include <gtest/gtest.h>

#include "engine/scenes/content_root.h"

namespace corvane::game {
namespace {

using nlohmann::json;

// A layout with position lists under the four vehicle tags, n entries each.
json layout(int heli_starts, int humvee_starts) {
  // With n = 0 the tagged object and its class_of_trans are still there, but the list is empty;
  // that is how a layout without start positions is made. json::array() keeps an empty list an
  // array, where a default json would be null.
  auto holder = [](const std::string& tag, int n) {
    json children = json::array(), paths = json::array();
    for (int i = 0; i < n; ++i) {
      children.push_back({{"name", "p" + std::to_string(i)}});
      paths.push_back(tag + "/p" + std::to_string(i));
    }
    return json{{"name", tag},
                {"tag", tag},
                {"components", {{{"type", "class_of_trans"}, {"trasn", paths}}}},
                {"children", children}};
  };
  return {{"name", "layout"},
          {"children",
           {holder("heli_spawn_pos", heli_starts), holder("humvee_spawn_pos", humvee_starts)}}};
}

// Order matters here: the spawner has to stay objects/1, because the expected texts spell out that
// path.
json scene(std::vector<int> helis, std::vector<int> humvees, json layouts) {
  return {
      {"objects",
       {{{"name", "starter"}, {"components", {{{"type", "game_starter"}, {"env_array", layouts}}}}},
        {{"name", "spawner"},
         {"components",
          {{{"type", "enemy_spawner"},
            {"number_of_helis", helis},
            {"number_of_humvees", humvees}}}}}}}};
}

struct QuotaCase {
  const char* name;
  std::vector<int> helis, humvees;
  std::vector<std::string> expected;  // error texts, in order
};

class QuotaRule : public ::testing::TestWithParam<QuotaCase> {};

TEST_P(QuotaRule, RefusesAQuotaWithoutStartPositions) {
  const QuotaCase& c = GetParam();
  Content content(content_root());
  content.add_json("template", "full_layout", layout(2, 2));
  content.add_json("template", "no_heli_layout", layout(0, 2));
  content.add_json("template", "no_humvee_layout", layout(2, 0));
  // The index is the level: 0 has no layout, 2 lacks helicopter starts, 3 lacks humvee starts, 4
  // names a template that is not registered, and 5 lies past the end.
  const json doc = scene(c.helis, c.humvees,
                         {nullptr, "full_layout", "no_heli_layout", "no_humvee_layout", "gone"});
  std::vector<ContentError> errors;
  check_vehicle_quotas(content, doc, "scenes/1.json", errors);
  std::vector<std::string> texts;
  for (const auto& e : errors) texts.push_back(e.text());
  EXPECT_EQ(texts, c.expected);
}

// In the first case level 2 asks for 3 humvees and level 3 for 1 helicopter, and both pass because
// each layout lacks only the other vehicle's starts.
INSTANTIATE_TEST_SUITE_P(
    Levels, QuotaRule,
    ::testing::Values(
        QuotaCase{"quotas_with_positions", {0, 2, 0, 1}, {0, 1, 3, 0}, {}},
        QuotaCase{"zero_quota_needs_nothing", {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {}},
        QuotaCase{"helicopter_without_starts",
                  {0, 0, 1},
                  {0, 0, 0},
                  {"scenes/1.json: /objects/1/components/0/number_of_helis/2: level 2 has a "
                   "helicopter quota of 1 but its layout no_heli_layout has no helicopter start "
                   "positions (a class_of_trans on an object tagged heli_spawn_pos)"}},
        QuotaCase{"humvee_without_starts",
                  {0, 0, 0, 0},
                  {0, 0, 0, 2},
                  {"scenes/1.json: /objects/1/components/0/number_of_humvees/3: level 3 has a "
                   "humvee quota of 2 but its layout no_humvee_layout has no humvee start "
                   "positions (a class_of_trans on an object tagged humvee_spawn_pos)"}},
        QuotaCase{"missing_layout_and_beyond_the_list",
                  {0, 0, 0, 0, 1, 1},
                  {},
                  {"scenes/1.json: /objects/1/components/0/number_of_helis/4: level 4 has a "
                   "helicopter quota of 1 but its layout gone is missing",
                   "scenes/1.json: /objects/1/components/0/number_of_helis/5: level 5 has a "
                   "helicopter quota of 1 but no layout"}}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

}  // namespace
}  // namespace corvane::game
