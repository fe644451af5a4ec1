#pragma once
// Small enemy scenes built from JSON as content builds them: the shipped soldier, bullet and
// rocket templates, in-memory templates for effects and stand-ins, a walkable floor.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/runtime/game_object.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "game/core/app_services.h"
#include "game/core/game_state.h"
#include "game/core/names.h"
#include "game/core/prefs.h"
#include "game/mission/mission_manager.h"
#include "support/test_world.h"

namespace corvane::game::fixtures {

using nlohmann::json;

class EnemyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AppServices::reset();
    fresh_mission(3);
  }
  void TearDown() override { AppServices::reset(); }

  // Each test starts a fresh mission: counters, prefs and a fixed seed.
  static void fresh_mission(int32_t level, uint64_t seed = 7) {
    process_state().level_no = level;
    Prefs::reset_fallback();
    Random::seed(seed);
  }

  GameObject& spawn(const json& node) { return w.spawn(node.dump()); }
  // Objects in file order, as a scene file builds them.
  void scene(const json& objects) {
    // A one-element brace list reads as an object; take it as a list of one.
    const json list = objects.is_array() ? objects : json::array({objects});
    SceneBuild built = w.load_scene_json(json{{"objects", list}}.dump());
    ASSERT_TRUE(built.ok()) << built.error->text();
  }

  // A 40 x 40 walkable floor with its nav mesh.
  static json floor() {
    return {{"name", "floor_env"},
            {"components", {{{"type", "NavMeshSurface"}, {"layout_id", "enemy_test_floor"}}}},
            {"children",
             {{{"name", "ground"},
               {"transform", {{"position", {0, -0.5, 0}}}},
               {"components", {{{"type", "BoxCollider"}, {"size", {40, 1, 40}}}}}}}}};
  }
  // The HUD, with the kill counter text it refreshes. Paths in a scene start at its roots, in a
  // snippet at the snippet's own root.
  static json hud(bool in_scene = true) {
    return {{"name", "hud"},
            {"tag", "ingamegui"},
            {"components",
             {{{"type", "InGameGUI"}, {"killed_count", in_scene ? "hud/killed" : "killed"}}}},
            {"children", {{{"name", "killed"}, {"components", {{{"type", "Text"}}}}}}}};
  }
  static json tagged(const std::string& name, const std::string& tag, Vec3 at = {}) {
    return {{"name", name}, {"tag", tag}, {"transform", {{"position", {at.x, at.y, at.z}}}}};
  }
  static json at(const std::string& name, Vec3 p) {
    return {{"name", name}, {"transform", {{"position", {p.x, p.y, p.z}}}}};
  }

  GameObject* root(std::string_view name) {
    std::vector<GameObject*> roots;
    w->roots(roots);
    for (GameObject* o : roots)
      if (!o->destroyed() && o->name() == name) return o;
    return nullptr;
  }
  int count_named(std::string_view name) {
    std::vector<GameObject*> roots;
    w->roots(roots);
    int n = 0;
    for (GameObject* o : roots) n += !o->destroyed() && o->name() == name;
    return n;
  }
  // Remembers every live root of that name seen so far, to count objects made over time.
  void note_made(std::string_view name, std::set<uint64_t>& seen) {
    std::vector<GameObject*> roots;
    w->roots(roots);
    for (GameObject* o : roots)
      if (!o->destroyed() && o->name() == name) seen.insert(o->serial());
  }

  corvane::testing::TestWorld w;
};

}  // namespace corvane::game::fixtures
