// The level layouts as the game reads them: their places, nav meshes and per-level lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/navigation_system.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/transform.h"
#include "engine/scenes/content_root.h"
#include "game/enemies/bird_movement.h"
#include "game/enemies/cover_point.h"
#include "game/enemies/firing_positions.h"
#include "game/enemies/position_distributor.h"
#include "game/enemies/soldier_nav.h"
#include "game/mission/level_layout.h"
#include "support/test_world.h"

namespace corvane::game {
namespace {

using nlohmann::json;

constexpr int kMissions = 3;
constexpr int kLevelsPerMission = 10;
constexpr int kLevels = kMissions * kLevelsPerMission;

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

std::vector<Vec3> child_positions(const GameObject& holder) {
  std::vector<Vec3> out;
  for (const GameObject* c : holder.children())
    if (c->active_in_hierarchy()) out.push_back(c->transform().position());
  return out;
}

// Degrees of yaw from the player's spot to p; 0 looks down +z.
float yaw_to(const Vec3& from, const Vec3& p) {
  return std::atan2(p.x - from.x, p.z - from.z) * 180.0f / 3.14159265f;
}

// The stopping distance of the second soldier build's agent, as its template sets it.
float soldier_b_stopping_distance() {
  corvane::testing::TestWorld w;
  GameObject& soldier = w.spawn(R"({"template": "soldier_b"})");
  const auto* agent = soldier.get_component<NavMeshAgent>();
  return agent ? agent->stopping_distance : -1.0f;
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

  // Soldier B walks to the wandering places and attacks from the firing places; its agent stops
  // where the place meets the mesh, its stopping distance short, and it only counts as arrived
  // within the arrival distance. A place farther off the mesh than that leaves it standing there.
  const float slack = soldier_b_stopping_distance();
  ASSERT_GE(slack, 0.0f);
  ASSERT_LT(slack, SoldierNav::kArrival);
  const Vec3 agent_reach{2.0f, 4.0f, 2.0f};
  for (const std::vector<Vec3>* list : {&firing, &wandering}) {
    for (const Vec3& p : *list) {
      std::optional<Vec3> on = mesh->sample_position(p, agent_reach);
      ASSERT_TRUE(on) << "off the nav mesh: " << p.x << ", " << p.y << ", " << p.z;
      const float off = SoldierNav::flat_distance(p, *on);
      EXPECT_LE(off + slack, SoldierNav::kArrival)
          << (list == &firing ? "firing" : "wandering") << " place " << p.x << ", " << p.z
          << " lies " << off << " off the nav mesh, nearest " << on->x << ", " << on->z;
    }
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
  // A humvee drives from any start to any end point on the nav mesh.
  const Vec3 wide{1.0f, 0.6f, 1.0f};
  for (const Vec3& s : child_positions(*w->find_with_tag("humvee_spawn_pos"_n))) {
    std::optional<Vec3> a = mesh->sample_position(s, wide);
    ASSERT_TRUE(a) << "humvee start off the nav mesh: " << s.x << ", " << s.z;
    for (const Vec3& e : child_positions(*w->find_with_tag("humvee_end_pos"_n))) {
      std::optional<Vec3> b = mesh->sample_position(e, wide);
      ASSERT_TRUE(b) << "humvee end off the nav mesh: " << e.x << ", " << e.z;
      EXPECT_TRUE(mesh->calculate_path(*a, *b, corners))
          << "no road from " << s.x << ", " << s.z << " to " << e.x << ", " << e.z;
    }
  }

  // Birds cruise between at least two waypoints, all within the player's look limits, so a
  // bird that holds the waves back can be found and shot.
  GameObject* container = w->find_with_tag("bird_moving_container"_n);
  ASSERT_NE(container, nullptr);
  const std::vector<Vec3> waypoints = child_positions(*container);
  EXPECT_GE(waypoints.size(), 2u);
  const Vec3 eye = layout->player_start_pos->position();
  for (const Vec3& p : waypoints) {
    const float yaw = yaw_to(eye, p);
    EXPECT_LT(yaw, limits.x) << "bird waypoint out of sight: " << p.x << ", " << p.z;
    EXPECT_GT(yaw, limits.y) << "bird waypoint out of sight: " << p.x << ", " << p.z;
    EXPECT_GT(p.y, eye.y) << "bird waypoint below the player: " << p.x << ", " << p.z;
  }
  std::vector<BirdMovement*> birds;
  env.get_components_in_children<BirdMovement>(birds);
  for (const BirdMovement* b : birds) EXPECT_TRUE(b->game_object().compare_tag("enemy_soldier"_n));
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelLayoutContent, ::testing::Range(1, kLevels + 1),
                         [](const ::testing::TestParamInfo<int>& test_case) {
                           return "level_" + std::to_string(test_case.param);
                         });

// What a level's waves and vehicles throw at the player at most, for comparing levels.
int load_of(const MissionLists& l, int level) {
  return l.waves[level] * largest_wave(l.wave_bound[level]) + l.helis[level] + l.humvees[level];
}

// One entry per level. How hard a level plays depends on its layout as much as on its numbers,
// so the rise from level to level is measured by the balancing sweep, not pinned here. The lists
// must show each mission closing at least half again above where it opened and opening below
// where the one before it closed; after the first three levels every level brings vehicles.
TEST(LevelLists, CoverEveryLevelAndEachMissionClosesAboveItsOpening) {
  MissionLists lists;
  ASSERT_NO_FATAL_FAILURE(read_lists(lists));
  for (const auto* list : {&lists.waves, &lists.wave_bound, &lists.helis, &lists.humvees})
    ASSERT_EQ(static_cast<int>(list->size()), kLevels + 1);
  for (int mission = 0; mission < kMissions; ++mission) {
    const int first = mission * kLevelsPerMission + 1;
    const int last = first + kLevelsPerMission - 1;
    EXPECT_GT(2 * load_of(lists, last), 3 * load_of(lists, first)) << "mission " << mission;
    EXPECT_LE(lists.helis[first] + lists.humvees[first], 2) << "level " << first;
    for (int level = std::max(first + 1, 4); level <= last; ++level) {
      EXPECT_GE(lists.helis[level] + lists.humvees[level], 1) << "level " << level;
    }
    if (mission > 0) {
      EXPECT_LT(load_of(lists, first), load_of(lists, first - 1)) << "level " << first;
    }
  }
  for (int level = 1; level <= 3; ++level) {
    EXPECT_LE(lists.waves[level], 3) << "level " << level;
    EXPECT_LE(largest_wave(lists.wave_bound[level]), 3) << "level " << level;
    EXPECT_EQ(lists.helis[level] + lists.humvees[level], 0) << "level " << level;
  }
}

}  // namespace
}  // namespace corvane::game
