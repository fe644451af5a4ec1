/*
 * Runs check_vehicle_sight on small layouts in which at most one wall stands between the player's
 * eye and the places where vehicles stop. Each case gives the wall, the helicopter hover points
 * and the humvee start and end points; these become a layout template, and the messages must match
 * the expected list exactly. A hover point is tested where it stands, while a humvee end point
 * stands for several stops along the way in from its start.
 */
#include "game/enemies/vehicle_sight_rule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scenes/content_root.h"

namespace corvane::game {
namespace {

using nlohmann::json;

json point(const std::string& name, Vec3 p) {
  return {{"name", name}, {"transform", {{"position", {p.x, p.y, p.z}}}}};
}

// The paths repeat the tag and the child names, so both loops of names have to agree for
// class_of_trans to find its points.
json holder(const std::string& tag, const std::vector<Vec3>& at) {
  json children = json::array(), paths = json::array();
  for (size_t i = 0; i < at.size(); ++i) {
    children.push_back(point("p" + std::to_string(i), at[i]));
    paths.push_back(tag + "/p" + std::to_string(i));
  }
  return {{"name", tag},
          {"tag", tag},
          {"components", {{{"type", "class_of_trans"}, {"trasn", paths}}}},
          {"children", children}};
}

// A layout with its player at (0, 0, -20) (eye 1.6 up), one wall, and the vehicle places given.
json layout(const json& wall, const std::vector<Vec3>& hovers, const std::vector<Vec3>& starts,
            const std::vector<Vec3>& ends) {
  json children = {point("player_start", {0, 0, -20}), holder("heli_dest_pos", hovers),
                   holder("humvee_spawn_pos", starts), holder("humvee_end_pos", ends)};
  // A null wall, as in open_ground, leaves the layout with no wall object at all.
  if (!wall.is_null()) children.push_back(wall);
  return {{"name", "layout"},
          {"components", {{{"type", "array_start_pos"}, {"player_start_pos", "player_start"}}}},
          {"children", children}};
}

// The box is centred on its position: at y = 2 with height 4 it covers 0 to 4.
json wall(Vec3 at, Vec3 size, bool trigger = false) {
  return {
      {"name", "wall"},
      {"transform", {{"position", {at.x, at.y, at.z}}}},
      {"components",
       {{{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}, {"is_trigger", trigger}}}}};
}

struct SightCase {
  const char* name;
  json wall;
  std::vector<Vec3> hovers, starts, ends;
  std::vector<std::string> expected;  // error texts, in order
};

class VehicleSightRule : public ::testing::TestWithParam<SightCase> {};

TEST_P(VehicleSightRule, NamesEveryHiddenStoppingPlace) {
  const SightCase& c = GetParam();
  Content content(content_root());
  content.add_json("template", "sight_layout", layout(c.wall, c.hovers, c.starts, c.ends));
  std::shared_ptr<const Template> t = content.get<Template>("sight_layout");
  ASSERT_NE(t, nullptr);
  std::vector<ContentError> errors;
  check_vehicle_sight(content, *t, errors);
  std::vector<std::string> texts;
  // Only the message is compared, without the file and path that the full text would add.
  for (const auto& e : errors) texts.push_back(e.message);
  EXPECT_EQ(texts, c.expected);
}

// The eye is player_start raised by 1.6, and layout/wall comes from the names given to the two
// objects above.
const std::string kEye = " is hidden from the player's eye (0.00, 1.60, -20.00) by layout/wall";

// With the low wall at z = 0, the line to the hover point is halfway there and 6.8 up, above the
// top at 4; the line to the humvee at (0, 1.8, 10) is about 1.73 up and is blocked. In the last
// case the lines reach z = -2 after 0.6 of their length, so the stop at x = -14 crosses at x =
// -8.4, inside the wall's -8.5 to -5.5, while the one at x = -5 crosses at -3 and stays in view.
INSTANTIATE_TEST_SUITE_P(
    Layouts, VehicleSightRule,
    ::testing::Values(
        SightCase{"open_ground", json(), {{0, 12, 20}}, {{-40, 0, 10}}, {{0, 0, 10}}, {}},
        SightCase{"wall_beside_the_lines",
                  wall({20, 2, 0}, {2, 4, 2}),
                  {{0, 12, 20}},
                  {{-40, 0, 10}},
                  {{0, 0, 10}},
                  {}},
        SightCase{"trigger_volume_hides_nothing",
                  wall({0, 2, 0}, {40, 4, 1}, true),
                  {{0, 12, 20}},
                  {{-40, 0, 10}},
                  {{0, 0, 10}},
                  {}},
        SightCase{"low_wall_hides_the_humvee_not_the_helicopter",
                  wall({0, 2, 0}, {80, 4, 1}),
                  {{0, 12, 20}},
                  {{-40, 0, 10}},
                  {{0, 0, 10}},
                  {"humvee stopping place by end point 0 (0.00, 1.80, 10.00)" + kEye,
                   "humvee stopping place by end point 0 (-5.00, 1.80, 10.00)" + kEye,
                   "humvee stopping place by end point 0 (-14.00, 1.80, 10.00)" + kEye}},
        SightCase{"tall_wall_hides_the_hover_point",
                  wall({0, 10, 0}, {4, 20, 1}),
                  {{0, 12, 20}, {30, 12, 20}},
                  {},
                  {},
                  {"helicopter hover point 0 (0.00, 12.00, 20.00)" + kEye}},
        SightCase{"only_the_far_stop_is_behind_the_wall",
                  wall({-7, 2, -2}, {3, 4, 1}),
                  {},
                  {{-40, 0, 10}},
                  {{0, 0, 10}},
                  {"humvee stopping place by end point 0 (-14.00, 1.80, 10.00)" + kEye}}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

}  // namespace
}  // namespace corvane::game
