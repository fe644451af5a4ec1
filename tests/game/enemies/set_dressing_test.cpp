/*
 * Checks two scene helpers: one that strips mesh colliders from a level when play begins, and one
 * that shows a single panel out of a group and colours the button markers to match. The collider
 * test casts a ray before and after the first step to see what it hits. The panel tests first call
 * the component directly on a small group, then tap real buttons of the shipped template through
 * the input system. All of them need a step after building, since the work at start happens there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/primitive_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/enemies/environment_toner.h"
#include "game/enemies/props_shower.h"
#include "tests/game/enemies/enemy_fixtures.h"

namespace corvane::game {
namespace {

using fixtures::json;

// A one-triangle-pair wall, 4 x 4, facing z, at z = `z`.
json wall_mesh(float z) {
  // Two triangles share the edge from corner 0 to corner 2 and are wound the same way. The cross
  // product of their first two edges points toward -z, which is where the test's ray comes from.
  return {{"type", "MeshCollider"},
          {"vertices", {{-2, 0, z}, {2, 0, z}, {2, 4, z}, {-2, 4, z}}},
          {"indices", {0, 2, 1, 0, 3, 2}}};
}

class EnvironmentTonerTest : public fixtures::EnemyTest {};

// The objects stand in line along z: wall at 5, rock at 10, crate at 15, hidden mesh at 20. Once
// the two meshes are stripped, the crate's box is the first thing the ray meets.
TEST_F(EnvironmentTonerTest, StripsEveryActiveMeshColliderAndKeepsTheRest) {
  json hidden = {{"name", "hidden"}, {"active", false}, {"components", {wall_mesh(20)}}};
  scene({{{"name", "level"}, {"components", {{{"type", "env_component_toner"}}}}},
         {{"name", "wall"},
          {"components", {{{"type", "PrimitiveRenderer"}, {"shape", "box"}}, wall_mesh(5)}}},
         {{"name", "rock"}, {"components", {wall_mesh(10)}}},
         {{"name", "crate"},
          {"transform", {{"position", {0, 1, 15}}}},
          {"components", {{{"type", "BoxCollider"}}, {{"type", "PrimitiveRenderer"}}}}},
         hidden});
  // A lambda, so that each use casts the ray afresh against the colliders present at that moment.
  auto ray = [&] { return raycast(w.world(), Vec3{0, 1, 0}, Vec3{0, 0, 1}); };
  ASSERT_TRUE(ray());
  EXPECT_EQ(ray()->game_object.get(), root("wall")) << "before the first frame the mesh stands";
  w.step();
  for (const char* name : {"wall", "rock"})
    EXPECT_EQ(root(name)->get_component<MeshCollider>(), nullptr) << name;
  EXPECT_NE(root("wall")->get_component<PrimitiveRenderer>(), nullptr) << "still drawn";
  ASSERT_TRUE(ray());
  EXPECT_EQ(ray()->game_object.get(), root("crate")) << "shots pass the meshes, not the crate";
  EXPECT_NE(root("hidden")->get_component<MeshCollider>(), nullptr)
      << "a hidden object is outside the scene-wide lookup";
}

// Three panels a, b, c switched together; each marks its button with an image.
class PropsShowerTest : public fixtures::EnemyTest {
 protected:
  // Markers start green, a colour no test expects, so red or white later shows that a shower wrote
  // it. The closing step lets the panels run their start and hide.
  void SetUp() override {
    EnemyTest::SetUp();
    json objects = json::array();
    for (const char* p : {"a", "b", "c"}) {
      objects.push_back({{"name", std::string("marker_") + p},
                         {"components", {{{"type", "Image"}, {"color", {0, 1, 0, 1}}}}}});
      objects.push_back({{"name", p},
                         {"components",
                          {{{"type", "props_shower"},
                            {"objs", {"a", "b", "c"}},
                            {"parent", std::string("marker_") + p}}}}});
    }
    scene(objects);
    w.step();
  }
  // Dereferences the lookup unchecked, so the name must be a root of the scene. Hidden panels are
  // found too.
  GameObject& panel(const std::string& p) { return *world_object(p); }
  GameObject* world_object(const std::string& name) { return root(name); }
  PropsShower& shower(const std::string& p) { return *panel(p).get_component<PropsShower>(); }
  Color marker(const std::string& p) { return root("marker_" + p)->get_component<Image>()->color; }
  // Calls the chosen panel's own shower directly, which works although that panel is inactive at
  // the time.
  void choose(const std::string& p) {
    shower(p).disable_objs(Ref<GameObject>(&panel(p)));
    w.step();
  }
};

TEST_F(PropsShowerTest, PanelsHideThemselvesAtStart) {
  for (const char* p : {"a", "b", "c"}) EXPECT_FALSE(panel(p).active_self()) << p;
}

struct Choices {
  const char* name;
  // Must not be empty: the test reads the last pick.
  std::vector<std::string> picks;
};

class PropsShowerChoiceTest : public PropsShowerTest,
                              public ::testing::WithParamInterface<Choices> {};

TEST_P(PropsShowerChoiceTest, ShowsOnlyTheLastChoiceAndMarksItsButtonRed) {
  for (const std::string& p : GetParam().picks) choose(p);
  const std::string last = GetParam().picks.back();
  for (const char* p : {"a", "b", "c"}) {
    EXPECT_EQ(panel(p).active_self(), p == last) << p;
    EXPECT_EQ(marker(p), p == last ? Color::red() : Color::white()) << p;
  }
  EXPECT_EQ(shower(last).my_obj.get(), &panel(last));
  // A choice hides the whole group before showing its pick, so "a" is logged even when it is the
  // one chosen: picks a, c log it twice. Hiding at start adds nothing to the count.
  EXPECT_EQ(w.log().count("a"), GetParam().picks.size()) << "each hidden panel logs its name";
}

INSTANTIATE_TEST_SUITE_P(Cases, PropsShowerChoiceTest,
                         ::testing::Values(Choices{"one", {"b"}}, Choices{"switch", {"a", "c"}},
                                           Choices{"again", {"c", "c"}},
                                           Choices{"back", {"a", "b", "a"}}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// An empty reference must be turned down before anything is switched, so the earlier choice of b
// and both marker colours have to survive.
TEST_F(PropsShowerTest, NoPanelIsRefusedAndChangesNothing) {
  choose("b");
  shower("a").disable_objs(Ref<GameObject>());
  EXPECT_TRUE(w.log().contains("props_shower: no panel to show on a"));
  EXPECT_TRUE(panel("b").active_self());
  EXPECT_EQ(marker("b"), Color::red());
  EXPECT_EQ(marker("a"), Color::white());
}

// The shipped chooser: clicking a button on screen shows its prop set.
class PropsChooserTemplateTest : public fixtures::EnemyTest {
 protected:
  // Aims at the middle of the button's screen rectangle. Press and release fall in separate steps,
  // so that the UI sees the touch go down in one frame and come up in the next.
  void tap(GameObject& button) {
    const UiRect r = button.get_component<RectTransform>()->screen_rect();
    const Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    in.touch_down(1, centre);
    w.step();
    in.touch_up(1, centre);
    w.step();
  }
  // The world is a member of the base class, so it is already built when this initializer runs.
  InputSystem& in = w->system<InputSystem>();
  UiSystem& ui = w->system<UiSystem>();
};

TEST_F(PropsChooserTemplateTest, ButtonsSwitchTheShownPropSet) {
  GameObject& chooser = spawn({{"template", "props_chooser"}});
  w.step();
  GameObject& sets = *chooser.find_child("sets");
  GameObject& buttons = *chooser.find_child("chooser");
  const std::vector<std::string> names{"crates", "sandbags", "barrels"};
  for (const auto& n : names) EXPECT_FALSE(sets.find_child(n)->active_self()) << n;
  // The second pick shows that the first set is hidden again. The crates are never chosen, so they
  // must stay hidden with a white marker throughout.
  for (const std::string pick : {"sandbags", "barrels"}) {
    tap(*buttons.find_child(pick + "_button"));
    for (const auto& n : names) {
      EXPECT_EQ(sets.find_child(n)->active_self(), n == pick) << pick << ": " << n;
      const Color c =
          buttons.find_child(n + "_button")->find_child("marker")->get_component<Image>()->color;
      EXPECT_EQ(c, n == pick ? Color::red() : Color::white()) << pick << ": " << n;
    }
  }
}

}  // namespace
}  // namespace corvane::game
