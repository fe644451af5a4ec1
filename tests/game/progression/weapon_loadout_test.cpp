/*
 * Checks that WeaponLoadout::instance() ends with a single record whether a scene holds none, one
 * or several, and that a record takes levels from the store when carry_levels_of is called. Tests
 * put levels in Prefs under a weapon's keys, copy them into the record and read them back through
 * its getters. A newly made record reads 1, so a higher level tells a kept record from a
 * replacement.
 */
#include "game/progression/weapon_loadout.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/core/prefs.h"
#include "support/test_world.h"

namespace corvane::game {
namespace {

class GameDataTest : public ::testing::Test {
 protected:
  void SetUp() override { Prefs::reset_fallback(); }
  std::vector<WeaponLoadout*> all() {
    std::vector<WeaponLoadout*> out;
    w->find_objects_of_type(out);
    return out;
  }
  testing::TestWorld w;
};

TEST_F(GameDataTest, FirstReadMakesARecordThatSurvivesSceneLoads) {
  WeaponLoadout* d = WeaponLoadout::instance();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->game_object().name(), "game_data");
  EXPECT_EQ(d->clip_size_level(), 1);
  EXPECT_EQ(d->damage_level(), 1);
  EXPECT_EQ(d->zoom_level(), 1);
  // Level 3 marks this record: a new one made after the scene is cleared would read 1.
  Prefs::set_int("weapon_2_clipsize", 3);
  d->carry_levels_of(2);
  w->clear_scene();
  w.step();
  ASSERT_EQ(WeaponLoadout::instance(), d);
  EXPECT_EQ(WeaponLoadout::instance()->clip_size_level(), 3);
  EXPECT_EQ(all().size(), 1u);
}

struct SceneCase {
  const char* name;
  int in_scene;
  bool adopts;    // the scene's own record becomes the instance
  size_t errors;  // duplicate lines logged
};

class GameDataScenes : public GameDataTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(GameDataScenes, AdoptsOneAndReplacesDuplicates) {
  const SceneCase& k = GetParam();
  std::vector<WeaponLoadout*> placed;
  // Stored before the records copy it, so an adopted record reads damage 5 and a replacement reads
  // 1.
  Prefs::set_int("weapon_1_damage", 5);
  for (int i = 0; i < k.in_scene; ++i) {
    auto* d = w->create_object("record" + std::to_string(i)).add_component<WeaponLoadout>();
    d->carry_levels_of(1);
    placed.push_back(d);
  }
  WeaponLoadout* d = WeaponLoadout::instance();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(
      w.log().count(
          "You have more than one game_data in the scene. You only need 1, it's a singleton!"),
      k.errors);
  EXPECT_EQ(d->game_object().name(), "game_data");
  if (k.adopts) {
    EXPECT_EQ(d, placed[0]);
    EXPECT_EQ(d->damage_level(), 5);
    EXPECT_FALSE(d->game_object().keeps_across_scenes());  // belongs to its scene
  } else {
    EXPECT_EQ(d->damage_level(), 1);
    EXPECT_TRUE(d->game_object().keeps_across_scenes());
    // With two or three placed, not even the first is kept.
    for (WeaponLoadout* p : placed) EXPECT_TRUE(p->game_object().destroyed());
  }
  EXPECT_EQ(all().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, GameDataScenes,
                         ::testing::Values(SceneCase{"none", 0, false, 0},
                                           SceneCase{"one", 1, true, 0},
                                           SceneCase{"two", 2, false, 1},
                                           SceneCase{"three", 3, false, 1}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(GameDataTest, DestroyedInstanceIsMadeAgain) {
  WeaponLoadout* first = WeaponLoadout::instance();
  Prefs::set_int("weapon_1_stability", 4);
  first->carry_levels_of(1);
  // zoom_level is fed by the stability key.
  ASSERT_EQ(first->zoom_level(), 4);
  // No step runs before the next instance() call, so a destroyed record has to be noticed at once.
  // The store still holds 4, yet the new record reads 1 because carry_levels_of was not called on
  // it.
  w->destroy(first->game_object());
  WeaponLoadout* second = WeaponLoadout::instance();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->zoom_level(), 1);
}

TEST_F(GameDataTest, WeaponNumberOnAFreshInstallIsOneAndStored) {
  WeaponLoadout* d = WeaponLoadout::instance();
  EXPECT_FALSE(Prefs::has_key("weapon_sel_1"));
  EXPECT_EQ(d->weapon_no(), 1);
  // Reading the number also stores the default; -1 would mean the key is still absent.
  EXPECT_EQ(Prefs::get_int("weapon_sel_1", -1), 1);
  d->set_weapon_no(4);
  EXPECT_EQ(d->weapon_no(), 4);
}

}  // namespace
}  // namespace corvane::game
