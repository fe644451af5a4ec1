/*
 * Checks the screen marker that points to the last living soldier when he is out of view. The
 * parameterized half feeds projected points straight to on_screen and edge_point, with no world
 * involved. The other half builds a real scene, kills soldiers by message, turns the camera and
 * watches whether the marker object is active. Its steps build on one another: the delay can only
 * be tested once a single soldier is left, and the last check needs him dead.
 */
#include "game/enemies/last_soldier_marker.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/ui/rect_transform.h"
#include "game/enemies/soldier_health.h"
#include "tests/game/enemies/enemy_fixtures.h"

namespace corvane::game {
namespace {

using fixtures::json;

// Where the marker goes on a 1000 x 500 screen, inset by 20.
struct EdgeCase {
  const char* name;
  // x and y are screen pixels with y growing upward; z is the depth, negative for a point behind
  // the camera.
  Vec3 projected;
  bool visible;
  Vec2 expected;
};
void PrintTo(const EdgeCase& c, std::ostream* os) {
  *os << c.name;
}

class MarkerEdge : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(MarkerEdge, SitsOnTheSoldiersSideOfTheScreen) {
  const EdgeCase& c = GetParam();
  const Vec2 screen{1000, 500};
  EXPECT_EQ(on_screen(c.projected, screen), c.visible);
  const Vec2 p = edge_point(c.projected, screen, 20);
  EXPECT_NEAR(p.x, c.expected.x, 0.01f);
  EXPECT_NEAR(p.y, c.expected.y, 0.01f);
}

// Points outside are pulled along the line from the centre (500, 250) until they meet the inset
// frame. For far_left_and_low the offset is (-2000, -250); scaling it by 0.24 brings x to -480 and
// y to -60, which gives (20, 190). A point straight behind has no direction at all, and the
// expected answer is the bottom centre.
INSTANTIATE_TEST_SUITE_P(
    Points, MarkerEdge,
    ::testing::Values(EdgeCase{"on_screen_stays", {300, 200, 10}, true, {300, 200}},
                      EdgeCase{
                          "on_screen_near_the_edge_is_inset", {995, 250, 10}, true, {980, 250}},
                      EdgeCase{"far_right", {3000, 250, 10}, false, {980, 250}},
                      EdgeCase{"far_left_and_low", {-1500, 0, 10}, false, {20, 190}},
                      EdgeCase{"above", {500, 2000, 10}, false, {500, 480}},
                      // Behind the camera the projection mirrors: a point projected to the right
                      // lies to the left.
                      EdgeCase{"behind_mirrored", {800, 250, -5}, false, {20, 250}},
                      EdgeCase{"straight_behind", {500, 250, -5}, false, {500, 20}}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// Two soldiers, the camera at the origin looking down +z, and the HUD's marker.
class MarkerTest : public fixtures::EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    // Starts inactive, so an active marker later can only mean that the pointer switched it on.
    const json marker_node = {{"name", "marker"},
                              {"active", false},
                              {"components", json::array({{{"type", "RectTransform"}}})}};
    const json pointer_node = {{"name", "pointer"},
                               {"components", json::array({{{"type", "RectTransform"}},
                                                           {{"type", "last_soldier_marker"},
                                                            {"marker", "canvas/pointer/marker"},
                                                            {"delay", 2}}})},
                               {"children", json::array({marker_node})}};
    const json canvas = {
        {"name", "canvas"},
        {"components", json::array({{{"type", "Canvas"}, {"reference_resolution", {1280, 720}}}})},
        {"children", json::array({pointer_node})}};
    const json camera = {{"name", "cam"},
                         {"tag", "MainCamera"},
                         {"components", json::array({{{"type", "Camera"}}})}};
    auto soldier_at = [](const char* name, Vec3 p) {
      return json{
          {"name", name}, {"template", "soldier"}, {"transform", {{"position", {p.x, p.y, p.z}}}}};
    };
    // The camera sees only the soldier at z = 10. The other stands behind it and to its right, so
    // killing the front one leaves a last soldier who is out of sight.
    scene({floor(), hud(), tagged("Player", "Player", {0, 0, -15}), camera, canvas,
           soldier_at("front", {0, 0, 10}), soldier_at("behind", {8, 0, -10})});
    pointer = root("canvas")->find_child("pointer")->get_component<LastSoldierMarker>();
    marker = root("canvas")->find_child("pointer")->find_child("marker");
  }
  // An ASSERT in here only leaves this helper; the calling test goes on. The step lets the death
  // take effect before it is checked.
  void kill(const char* name) {
    auto* h = root(name)->get_component<SoldierHealth>();
    ASSERT_NE(h, nullptr);
    w->send(*root(name), "die_with_air_strike"_n);
    w.step();
    ASSERT_TRUE(h->is_dead());
  }
  LastSoldierMarker* pointer = nullptr;
  GameObject* marker = nullptr;
};

TEST_F(MarkerTest, ShowsOnlyForTheLastSoldierOutOfSightForTheDelay) {
  ASSERT_NE(pointer, nullptr);
  w.run_for(3);
  EXPECT_FALSE(marker->active_self()) << "two soldiers left";
  kill("front");
  // The delay is 2 seconds: 1.5 falls short of it, and the further 1.0 below makes 2.5.
  w.run_for(1.5f);
  EXPECT_FALSE(marker->active_self()) << "shown before the delay";
  w.run_for(1.0f);
  ASSERT_TRUE(marker->active_self()) << "the last soldier is behind the camera";
  // Behind and to the right: the marker sits at the right edge, where the player turns.
  const auto* r = marker->get_component<RectTransform>();
  // The canvas is 1280 units wide by reference, so this means its last 80 units.
  EXPECT_GT(r->anchored_position.x, 1200.0f);
  // Turned toward him, the player sees him and the marker goes.
  root("cam")->transform().set_local_euler_angles({0, 180, 0});
  w.step(2);
  EXPECT_FALSE(marker->active_self());
  kill("behind");
  // Turned back so that the dead man's place is out of view again; otherwise the marker could be
  // hidden merely because he was in sight.
  root("cam")->transform().set_local_euler_angles({0, 0, 0});
  w.run_for(3);
  EXPECT_FALSE(marker->active_self()) << "no soldier left";
}

}  // namespace
}  // namespace corvane::game
