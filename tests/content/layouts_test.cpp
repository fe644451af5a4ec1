// The level layouts as the game reads them: their places, nav meshes and per-level lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/navigation_system.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/transform.h"
#include "engine/scenes/content_root.h"
#include "game/enemies/cover_point.h"
#include "game/enemies/firing_positions.h"
#include "game/enemies/position_distributor.h"
#include "game/mission/level_layout.h"
#include "support/test_world.h"

namespace corvane::game {
namespace {

using nlohmann::json;

constexpr int kLevels = 10;

json mission_scene() {
  std::ifstream in(content_root() / "scenes" / "1.json");
  return json::parse(in, nullptr, false);
}

// The first component of that type in a tree of scene nodes.
const json* component_in(const json& objects, std::string_view type) {
  if (!objects.is_array()) return nullptr;
  for (const json& o : objects) {
    if (!o.is_object()) continue;
    if (auto cs = o.find("components"); cs != o.end() && cs->is_array())
      for (const json& c : *cs)
        if (c.is_object() && c.value("type", "") == type) return &c;
    if (auto kids = o.find("children"); kids != o.end())
      if (const json* found = component_in(*kids, type)) return found;
  }
  return nullptr;
}

struct MissionLists {
  std::vector<std::string> env_array;
  std::vector<int> waves, wave_bound, helis, humvees;
  int enemy_kinds = 0;  // opening enemy templates the mission set-up lists
};

void read_lists(MissionLists& out) {
  const json scene = mission_scene();
  ASSERT_FALSE(scene.is_discarded()) << "scenes/1.json does not parse";
  auto objects = scene.find("objects");
  ASSERT_TRUE(objects != scene.end()) << "scenes/1.json has no objects";
  const json* starter = component_in(*objects, "game_starter");
  const json* spawner = component_in(*objects, "enemy_spawner");
  ASSERT_TRUE(starter && spawner) << "scene 1 lacks game_starter or enemy_spawner";
  out.enemy_kinds = static_cast<int>(starter->value("prefabs_enemy_objs", json::array()).size());
  for (const json& e : starter->value("env_array", json::array()))
    out.env_array.push_back(e.is_string() ? e.get<std::string>() : "");
  const std::vector<int> none;
  out.waves = spawner->value("number_of_waves", none);
  out.wave_bound = spawner->value("max_number_of_waves", none);
  out.helis = spawner->value("number_of_helis", none);
  out.humvees = spawner->value("number_of_humvees", none);
}

// The wave spawner's draw: [1, bound) clamped to [2, 10].
int largest_wave(int bound) {
  return std::clamp(bound - 1, 2, 10);
}

std::vector<Vec3> positions(const std::vector<TransformRef>& refs) {
  std::vector<Vec3> out;
  for (const TransformRef& r : refs) {
    EXPECT_TRUE(r) << "an unset place";
    if (r) out.push_back(r->position());
  }
  return out;
}

class LevelLayoutContent : public ::testing::TestWithParam<int> {};

// Every place a soldier is sent to lies on the layout's nav mesh and can be walked to from the
// enemy start; pillar exits lie beyond the stand's reach; there are more places than soldiers
// the level releases; cover, pillars, barrels and vehicle routes are there; the look limits hold
// the start heading.
TEST_P(LevelLayoutContent, PlacesAreOnTheNavMeshAndEnough) {
  const int level = GetParam();
  MissionLists lists;
  ASSERT_NO_FATAL_FAILURE(read_lists(lists));
  ASSERT_EQ(static_cast<int>(lists.env_array.size()), kLevels + 1);
  ASSERT_FALSE(lists.env_array[level].empty());
  ASSERT_GT(static_cast<int>(lists.waves.size()), level);
  ASSERT_GT(static_cast<int>(lists.wave_bound.size()), level);

  corvane::testing::TestWorld w;
  GameObject& env = w.spawn(R"({"template": ")" + lists.env_array[level] + R"("})");
  EXPECT_EQ(env.tag().str(), "env");
  auto* layout = env.get_component<LevelLayout>();
  ASSERT_NE(layout, nullptr);
  ASSERT_TRUE(layout->player_start_pos);
  EXPECT_FALSE(layout->level_elements.empty());
  for (int32_t e : layout->level_elements) {
    EXPECT_GE(e, 0);
    EXPECT_LT(e, lists.enemy_kinds) << "no opening enemy template of kind " << e;
  }
  const Vec3 limits = layout->rot_x_limits;
  EXPECT_LT(limits.y, limits.x);
  EXPECT_GE(limits.z, limits.y);
  EXPECT_LE(limits.z, limits.x);

  const std::shared_ptr<const NavMesh>& mesh = w->system<NavigationSystem>().nav_mesh();
  ASSERT_NE(mesh, nullptr) << "no nav mesh built for " << lists.env_array[level];

  GameObject* fire_holder = w->find_with_tag("dest_pos"_n);
  GameObject* wand_holder = w->find_with_tag("dest_wand"_n);
  ASSERT_NE(fire_holder, nullptr);
  ASSERT_NE(wand_holder, nullptr);
  auto* fire = fire_holder->get_component<FiringPositions>();
  auto* wand = wand_holder->get_component<PositionDistributor>();
  ASSERT_NE(fire, nullptr);
  ASSERT_NE(wand, nullptr);

  std::vector<Vec3> starts = positions(layout->array_enemy_pos);
  ASSERT_FALSE(starts.empty());
  std::vector<Vec3> places = starts;
  std::vector<Vec3> firing = positions(fire->dest_pos);
  std::vector<Vec3> wandering = positions(wand->wandering_pos);
  places.insert(places.end(), firing.begin(), firing.end());
  places.insert(places.end(), wandering.begin(), wandering.end());
  int pillars = 0, blockers = 0;
  for (const TransformRef& r : fire->dest_pos) {
    auto* props = r ? r->game_object().get_component<CoverPoint>() : nullptr;
    ASSERT_NE(props, nullptr) << "a firing position without target_properties";
    EXPECT_NE(props->is_pillar, props->is_blocker);
    if (props->is_pillar) {
      ++pillars;
      ASSERT_TRUE(props->pillar_new_destination) << r->game_object().path();
      // A soldier stops within 1 unit of the stand and ends its run within 2 of the exit; an exit
      // nearer than that ends the run before it starts and leaves the soldier idling at the pillar.
      const Vec3 exit = props->pillar_new_destination->position();
      EXPECT_GT(distance(r->position(), exit), 3.2f)
          << "pillar exit too close to its stand: " << r->game_object().path();
      places.push_back(exit);
    }
    if (props->is_blocker) ++blockers;
  }
  EXPECT_GT(pillars, 0);
  EXPECT_GT(blockers, 0);

  const Vec3 near{0.3f, 0.6f, 0.3f};
  std::optional<Vec3> from = mesh->sample_position(starts[0], near);
  ASSERT_TRUE(from) << "enemy start 0 is off the nav mesh";
  std::vector<Vec3> corners;
  for (const Vec3& p : places) {
    std::optional<Vec3> on = mesh->sample_position(p, near);
    ASSERT_TRUE(on) << "off the nav mesh: " << p.x << ", " << p.y << ", " << p.z;
    EXPECT_TRUE(mesh->calculate_path(*from, *on, corners))
        << "cannot be walked to: " << p.x << ", " << p.y << ", " << p.z;
  }

  // A soldier that dies keeps its wandering and firing places locked for the rest of the mission,
  // so every soldier the level can release needs one of each, and a request must still find one.
  const int opening = static_cast<int>(layout->level_elements.size());
  const int released = opening + lists.waves[level] * largest_wave(lists.wave_bound[level]);
  EXPECT_GT(static_cast<int>(firing.size()), released) << "firing places, level " << level;
  EXPECT_GT(static_cast<int>(wandering.size()), released) << "wandering places, level " << level;

  EXPECT_FALSE(w->find_all_with_tag("blocker"_n).empty());
  EXPECT_FALSE(w->find_all_with_tag("explosion_barrel"_n).empty());
  for (const char* route :
       {"humvee_spawn_pos", "humvee_end_pos", "heli_spawn_pos", "heli_dest_pos"}) {
    GameObject* holder = w->find_with_tag(Name(route));
    ASSERT_NE(holder, nullptr) << route;
    EXPECT_FALSE(holder->children().empty()) << route;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelLayoutContent, ::testing::Range(1, kLevels + 1));

// One entry per level, rising difficulty, and gentle first levels.
TEST(LevelLists, CoverEveryLevelAndRise) {
  MissionLists lists;
  ASSERT_NO_FATAL_FAILURE(read_lists(lists));
  for (const auto* list : {&lists.waves, &lists.wave_bound, &lists.helis, &lists.humvees})
    ASSERT_EQ(static_cast<int>(list->size()), kLevels + 1);
  for (int level = 2; level <= kLevels; ++level) {
    EXPECT_GE(lists.waves[level], lists.waves[level - 1]) << "level " << level;
    EXPECT_GE(lists.wave_bound[level], lists.wave_bound[level - 1]) << "level " << level;
  }
  EXPECT_GT(lists.waves[kLevels], lists.waves[1]);
  EXPECT_GT(lists.wave_bound[kLevels], lists.wave_bound[1]);
  for (int level = 1; level <= 3; ++level) {
    EXPECT_LE(lists.waves[level], 3) << "level " << level;
    EXPECT_LE(largest_wave(lists.wave_bound[level]), 3) << "level " << level;
    EXPECT_EQ(lists.helis[level] + lists.humvees[level], 0) << "level " << level;
  }
}

}  // namespace
}  // namespace corvane::game
