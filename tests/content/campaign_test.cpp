// The campaign as the menus reach it: a level chosen on the level panel of a mission plays level
// mission x 10 + level, and the mission scene builds that level's layout, opening enemies and
// waves.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/navigation/nav_mesh_surface.h"
#include "engine/scenes/content_root.h"
#include "game/enemies/wave_spawner.h"
#include "game/mission/level_layout.h"
#include "game/mission/loading_panel.h"
#include "game/progression/menu_fixture.h"
#include "game/tutorial/main_menu_tutorial.h"

namespace corvane::game::testing {
namespace {

// Walks the menus from the title to a mission scene for a set of levels, then compares the built
// scene with the level number the menus should have chosen. The fixture opens the levels and
// presses the buttons; the test then checks the layout, the opening enemies and the wave spawner.
// The expected wave figures are read from the scene's own JSON, so retuning the waves there needs
// no change here.
struct LevelCase {
  int mission;           // 0-based, as the mission panel counts
  int level_in_mission;  // 1 to 10, the level button
  // mission x 10 + level_in_mission: mission 1, level 5 is 15, and mission 0, level 10 is 10.
  int level_no;
  const char* layout;  // the nav mesh layout id of the layout the level is built on
};

// GoogleTest prints the parameter of a failing case with this.
std::ostream& operator<<(std::ostream& os, const LevelCase& c) {
  return os << "mission " << c.mission << " level " << c.level_in_mission;
}

// The list under `key` on the first enemy_spawner in the mission scene's file. It is empty when
// there is no such component or key, which entry() then turns into -1.
std::vector<int> spawner_list(const char* key) {
  std::ifstream in(content_root() / "scenes" / "1.json");
  const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
  for (const auto& o : scene.value("objects", nlohmann::json::array()))
    for (const auto& c : o.value("components", nlohmann::json::array()))
      if (c.value("type", "") == "enemy_spawner") return c.value(key, std::vector<int>{});
  return {};
}

// The level number is the index itself, with no offset: level 11 reads list[11], so a list needs
// at least 12 entries to cover it.
int entry(const std::vector<int>& list, int level) {
  return level < static_cast<int>(list.size()) ? list[level] : -1;
}

class CampaignFromTheMenu : public MenuFixture, public ::testing::WithParamInterface<LevelCase> {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    Prefs::set_int("main_menu_tut", MainMenuTutorial::kFinished);
    // 30 is the highest level among the cases, mission 2 level 10.
    Prefs::set_int("levels_unlocked", 30);
  }

  // Play, page to the mission, its level button, the weapon panel's "next", and the loading
  // screen's background load of the mission scene.
  void choose(const LevelCase& c) {
    load("main_menu");
    press("Menu/title_panel/play_button");
    // The panel opens on mission 0, so the number of presses is the mission's index. The button
    // names count from 1, hence the + 1 below.
    for (int m = 0; m < c.mission; ++m) press("Menu/mission_panel/next_button");
    press("Menu/mission_panel/mission_" + std::to_string(c.mission + 1));
    press("Menu/level_panel/grid/level_" + std::to_string(c.level_in_mission) + "/open");
    EXPECT_EQ(process_state().level_no, c.level_no);
    press("Menu/weapon_panel/next_button");
    auto* loading = object("Menu/loading_panel").get_component<LoadingPanel>();
    ASSERT_NE(loading, nullptr);
    // Waiting for the background part keeps the number of steps from depending on the disk's
    // speed. The operation may not exist in the first frames, and the limit of 600 steps turns a
    // load that never finishes into a failure.
    for (int i = 0; i < 600 && world_->system<SceneManager>().active_scene_name() != "1"; ++i) {
      if (const SceneLoadOperation* op = loading->operation()) op->wait_for_background();
      world_.step();
    }
    ASSERT_EQ(world_->system<SceneManager>().active_scene_name(), "1");
    world_.step();
  }
};

TEST_P(CampaignFromTheMenu, PlaysMissionTimesTenPlusLevelOnItsLayoutWithItsWaves) {
  const LevelCase& c = GetParam();
  // A failed ASSERT inside choose() only returns from choose(), so it has to be passed on here or
  // the test would go on in the wrong scene.
  ASSERT_NO_FATAL_FAILURE(choose(c));
  EXPECT_EQ(process_state().level_no, c.level_no);

  std::vector<GameObject*> envs = world_->find_all_with_tag("env"_n);
  // Exactly one: a second would mean another level's layout was left in or built too.
  ASSERT_EQ(envs.size(), 1u);
  EXPECT_EQ(envs[0]->name(), "env_level_" + std::to_string(c.level_no));
  auto* surface = envs[0]->get_component<NavMeshSurface>();
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->layout_id, c.layout);
  auto* layout = envs[0]->get_component<LevelLayout>();
  ASSERT_NE(layout, nullptr);
  // At least, not exactly, because birds may carry the same tag.
  EXPECT_GE(static_cast<size_t>(world_->count_with_tag("enemy_soldier"_n)),
            layout->level_elements.size())
      << "the opening enemies (and any birds) are on the field";

  GameObject* start = world_->find("HUD/start_panel/card/start_button");
  ASSERT_NE(start, nullptr);
  // The fight starts from the start panel, so the spawner is looked at only after this click and a
  // few steps.
  ASSERT_TRUE(start->get_component<Button>()->click());
  world_.step(3);
  GameObject* spawner_object = world_->find_with_tag("enemy_spawner"_n);
  ASSERT_NE(spawner_object, nullptr);
  auto* spawner = spawner_object->get_component<WaveSpawner>();
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(spawner->level_no(), c.level_no);
  EXPECT_EQ(spawner->max_waves(), entry(spawner_list("number_of_waves"), c.level_no));
  EXPECT_EQ(spawner->max_of_wave(), entry(spawner_list("max_number_of_waves"), c.level_no));
  EXPECT_EQ(spawner->heli_quota(c.level_no), entry(spawner_list("number_of_helis"), c.level_no));
  EXPECT_EQ(spawner->humvee_quota(c.level_no),
            entry(spawner_list("number_of_humvees"), c.level_no));
  // Both sides above could agree on 0 or on -1 for a level the lists do not cover; this rules that
  // out.
  EXPECT_GT(spawner->max_waves(), 0);
  EXPECT_EQ(world_.log().count("level number is greater than what we have made"), 0u);
}

// The cases include both sides of each mission boundary, 10 and 11, 20 and 21, where an error of
// one in the formula would show.
INSTANTIATE_TEST_SUITE_P(
    Levels, CampaignFromTheMenu,
    ::testing::Values(LevelCase{0, 10, 10, "airfield_apron"}, LevelCase{1, 1, 11, "airfield_apron"},
                      LevelCase{1, 2, 12, "harbour_quay"}, LevelCase{1, 5, 15, "ridge_outpost"},
                      LevelCase{1, 10, 20, "harbour_quay"}, LevelCase{2, 1, 21, "harbour_quay"},
                      LevelCase{2, 2, 22, "factory_yard"}, LevelCase{2, 5, 25, "depot_yard"},
                      LevelCase{2, 10, 30, "harbour_quay"}),
    [](const ::testing::TestParamInfo<LevelCase>& test_case) {
      // Only letters, digits and underscores are allowed in a test name, so it is built from the
      // numbers and not from the stream text, which has spaces.
      return "mission_" + std::to_string(test_case.param.mission) + "_level_" +
             std::to_string(test_case.param.level_in_mission);
    });

}  // namespace
}  // namespace corvane::game::testing
