// The mission scene as a player enters it: the level's layout is built, the player stands on
// its spot behind the start panel, and the start button lets the waves in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/game_object.h"
#include "engine/runtime/transform.h"
#include "engine/scenes/scene_manager.h"
#include "engine/ui/button.h"
#include "game/core/app_services.h"
#include "game/core/game_state.h"
#include "game/core/prefs.h"
#include "game/enemies/bird_movement.h"
#include "game/misc/spinner.h"
#include "game/mission/level_layout.h"
#include "game/mission/mission_hud.h"
#include "game/mission/mission_manager.h"
#include "support/test_world.h"

namespace corvane::game {
namespace {

class MissionScene : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    AppServices::reset();
    Prefs::reset_fallback();
    process_state().level_no = GetParam();
    mission_state().soldier_killed = mission_state().headshots = 0;
    mission_state().waves_completed = false;
  }
  void TearDown() override { AppServices::reset(); }

  // A root or a path below it, inactive objects included.
  GameObject* find(std::string_view path) {
    std::string_view root = path.substr(0, path.find('/'));
    std::vector<GameObject*> roots;
    w->roots(roots);
    for (GameObject* r : roots) {
      if (r->destroyed() || r->name() != root) continue;
      return root.size() == path.size() ? r : r->find_child(path.substr(root.size() + 1));
    }
    return nullptr;
  }

  corvane::testing::TestWorld w;
};

TEST_P(MissionScene, BuildsTheLevelAndStartsOnThePress) {
  const int level = GetParam();
  auto error = w->system<SceneManager>().load_scene_now("1");
  ASSERT_FALSE(error) << error->text();
  w.step();

  std::vector<GameObject*> envs = w->find_all_with_tag("env"_n);
  ASSERT_EQ(envs.size(), 1u);
  EXPECT_EQ(envs[0]->name(), "env_level_" + std::to_string(level));
  auto* layout = envs[0]->get_component<LevelLayout>();
  ASSERT_NE(layout, nullptr);
  ASSERT_TRUE(layout->player_start_pos);

  GameObject* player = w->find_with_tag("Player"_n);
  ASSERT_NE(player, nullptr);
  const Vec3 spot = layout->player_start_pos->position();
  const Vec3 at = player->transform().position();
  EXPECT_NEAR(at.x, spot.x, 1e-3f);
  EXPECT_NEAR(at.y, spot.y, 1e-3f);
  EXPECT_NEAR(at.z, spot.z, 1e-3f);
  ASSERT_NE(w->find_with_tag("MainCamera"_n), nullptr);

  // Frozen behind the start panel, the opening enemies on the field, the waves held back.
  GameObject* hud = w->find_with_tag("ingamegui"_n);
  ASSERT_NE(hud, nullptr);
  auto* gui = hud->get_component<MissionHud>();
  ASSERT_NE(gui, nullptr);
  EXPECT_EQ(gui->mode(), HudMode::StartPanel);
  EXPECT_EQ(w->time().time_scale(), 0.0f);
  EXPECT_EQ(w->find_with_tag("enemy_spawner"_n), nullptr);
  // Birds carry the soldiers' tag too, so they hold the waves back until shot down.
  size_t soldiers = 0;
  for (GameObject* enemy : w->find_all_with_tag("enemy_soldier"_n))
    if (!enemy->get_component<BirdMovement>()) ++soldiers;
  EXPECT_EQ(soldiers, layout->level_elements.size());

  GameObject* start = find("HUD/start_panel/card/start_button");
  ASSERT_NE(start, nullptr);
  ASSERT_TRUE(start->active_in_hierarchy());
  ASSERT_TRUE(start->get_component<Button>()->click());
  w.step();
  EXPECT_EQ(gui->mode(), HudMode::Playing);
  EXPECT_EQ(w->time().time_scale(), 1.0f);
  EXPECT_FALSE(find("HUD/start_panel")->active_in_hierarchy());
  EXPECT_TRUE(find("HUD/ingame_panel")->active_in_hierarchy());
  EXPECT_NE(w->find_with_tag("enemy_spawner"_n), nullptr);
  EXPECT_EQ(w.log().count("level number is greater than what we have made"), 0u);
  EXPECT_EQ(w.log().count("see your input regarding generation of the enemies"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Levels, MissionScene, ::testing::Values(1, 4, 10));

// The machine gun's barrel cluster turns while it fires and runs down when it stops; the other
// guns have nothing that turns.
class MachineGunBarrel : public MissionScene {};

TEST_P(MachineGunBarrel, TurnsWhileFiringAndRunsDown) {
  Prefs::set_int("weapon_sel_1", 5);
  auto error = w->system<SceneManager>().load_scene_now("1");
  ASSERT_FALSE(error) << error->text();
  w.step();
  ASSERT_TRUE(find("HUD/start_panel/card/start_button")->get_component<Button>()->click());
  w.step(30);
  GameObject* gun = find("Player/look/recoil/main_camera/weapons/machine_gun");
  GameObject* barrels = find("Player/look/recoil/main_camera/weapons/machine_gun/barrels");
  ASSERT_NE(gun, nullptr);
  ASSERT_NE(barrels, nullptr);
  ASSERT_TRUE(gun->active_in_hierarchy()) << "weapon 5 is not the machine gun in hand";
  auto* spinner = barrels->get_component<Spinner>();
  ASSERT_NE(spinner, nullptr) << "the barrels have no spin";
  const Quat before = barrels->transform().local_rotation();
  for (int i = 0; i < 30; ++i) {
    w->send(*gun, "Shoot"_n);
    w.step();
  }
  EXPECT_GT(spinner->speed, 100.0f);
  const float turned = angle(before, barrels->transform().local_rotation());
  EXPECT_GT(turned, 20.0f) << "the barrels did not turn while firing";
  w.step(120);  // two seconds without firing
  EXPECT_LT(spinner->speed, 1.0f);
  const Quat resting = barrels->transform().local_rotation();
  w.step(30);
  EXPECT_LT(angle(resting, barrels->transform().local_rotation()), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Level, MachineGunBarrel, ::testing::Values(1));

}  // namespace
}  // namespace corvane::game
