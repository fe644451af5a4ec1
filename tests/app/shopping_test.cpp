// Shopping between missions, headless: the autopilot buys in the menus with the coins it has,
// and the mission's gun fires with the stats bought.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/app_fixture.h"
#include "app/headless/run.h"
#include "app/headless/session.h"
#include "engine/runtime/log.h"
#include "engine/scenes/scene_manager.h"
#include "game/core/prefs.h"
#include "game/progression/weapon_loadout.h"
#include "game/weapons/gun.h"

namespace corvane::app {
namespace {

std::vector<int> host_states(const LogCapture& log) {
  std::vector<int> out;
  for (const std::string& line : log.lines())
    if (line.rfind("[host] state ", 0) == 0) out.push_back(std::stoi(line.substr(13)));
  return out;
}

struct ClipCase {
  const char* name;
  int coins;
  int coins_after;     // on the way into the mission
  int clip_level;      // weapon 1's clip size level carried in
  int rounds_in_clip;  // the rifle's first clip
  int med_kits = 1;    // before and after shopping
  int med_kits_after = 1;
};

class Shopping : public ::testing::TestWithParam<ClipCase> {
 protected:
  testing::TempDir dir_;
};

// The upgrade is bought in the menu through the panels, "next" carries it, and the rifle in the
// mission loads and fires a clip of the new size.
TEST_P(Shopping, AnUpgradeBoughtInTheMenuIsTheClipFiredInTheMission) {
  const ClipCase& c = GetParam();
  LogCapture log;
  Options o;
  o.command = Command::Run;
  o.headless = true;
  o.platform = "android";
  o.seed = 1;
  o.scene = "main_menu";
  o.autoplay = true;
  o.seconds = 240;
  const nlohmann::json prefs{
      {"main_menu_tut", 13}, {"total_coins", c.coins}, {"medic_pack_count", c.med_kits}};
  o.prefs_in = dir_.write("prefs.json", prefs.dump()).string();
  std::string error;
  auto run = HeadlessRun::create(o, error);
  ASSERT_TRUE(run) << error;
  World& world = run->session().world();
  auto scene = [&] { return std::string(world.system<SceneManager>().active_scene_name()); };
  while (scene() != "1" && run->step()) {
  }
  ASSERT_EQ(scene(), "1") << run->stopped_by();
  EXPECT_EQ(game::Prefs::get_int("total_coins"), c.coins_after);
  EXPECT_EQ(game::Prefs::get_int("weapon_1_clipsize", 1), c.clip_level);
  EXPECT_EQ(game::Prefs::get_int("medic_pack_count"), c.med_kits_after);
  ASSERT_NE(game::WeaponLoadout::instance(), nullptr);
  EXPECT_EQ(game::WeaponLoadout::instance()->clip_size_level(), c.clip_level);

  // The gun in hand loads the clip bought, and fires from it.
  game::Gun* gun = nullptr;
  int rounds = -1;
  while (run->step()) {
    gun = world.find_object_of_type<game::Gun>();
    if (!gun) continue;
    if (rounds < 0) {
      EXPECT_EQ(gun->clip_size_bullets(), c.rounds_in_clip);
      EXPECT_EQ(gun->rounds_in_clip(), c.rounds_in_clip);
      rounds = gun->rounds_in_clip();
    }
    if (gun->rounds_in_clip() < rounds) break;
  }
  ASSERT_NE(gun, nullptr);
  EXPECT_LT(gun->rounds_in_clip(), c.rounds_in_clip) << "the autopilot never fired";

  const std::vector<int> states = host_states(log);
  // Menu, missions, levels, weapon, (store, back on the weapon panel,) (upgrades, weapon,)
  // loading.
  std::vector<int> expected{1, 3, 4, 5};
  if (c.med_kits == 0) expected.insert(expected.end(), {7, 5});
  if (c.coins > 100) expected.insert(expected.end(), {6, 5});
  expected.push_back(8);
  ASSERT_GE(states.size(), expected.size());
  EXPECT_EQ(std::vector<int>(states.begin(), states.begin() + expected.size()), expected);
}

INSTANTIATE_TEST_SUITE_P(Coins, Shopping,
                         ::testing::Values(ClipCase{"fresh_install_buys_nothing", 100, 100, 1, 20},
                                           ClipCase{"clip_size_first", 300, 50, 2, 30},
                                           ClipCase{"then_what_it_can_pay", 1000, 100, 3, 40},
                                           ClipCase{"a_med_kit_first_when_out", 300, 50, 1, 20, 0,
                                                    2}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

}  // namespace
}  // namespace corvane::app
