/*
 * Checks that a level's layout puts the tagged player on its start point when the level is built,
 * and that a missing player costs no more than a log line. The player has to exist and carry its
 * tag before the layout comes to life.
 */
#include "game/mission/level_layout.h"

#include <gtest/gtest.h>

#include "engine/runtime/transform.h"
#include "game/core/names.h"
#include "support/test_world.h"

namespace corvane::game {
namespace {

TEST(LevelLayout, MovesThePlayerToItsPointKeepingItsFacing) {
  testing::TestWorld w;
  GameObject& player = w->create_object("player");
  player.set_tag(tags::Player);
  player.transform().set_euler_angles({0, 90, 0});
  Quat facing = player.transform().rotation();
  // The construction scope lets the start point be assigned after add_component and still count,
  // since the layout's effect is looked for after finish().
  World::Construction build(w.world());
  GameObject& env = build.create("env");
  GameObject& spot = build.create("stand", &env);
  spot.transform().set_local_position({4, 1, -2});
  // The environment moves after its child is placed, so the world position is (10+4, 0+1, 0-2) =
  // (14, 1, -2). Using the local position would fail.
  env.transform().set_position({10, 0, 0});
  auto* layout = env.add_component<LevelLayout>();
  layout->player_start_pos = TransformRef(Ref<GameObject>(&spot));
  build.finish();
  EXPECT_EQ(player.transform().position(), Vec3(14, 1, -2));
  EXPECT_EQ(player.transform().rotation().w, facing.w);
  EXPECT_EQ(player.transform().rotation().y, facing.y);
}

TEST(LevelLayout, NoPlayerLogsAndCarriesOn) {
  testing::TestWorld w;
  GameObject& env = w->create_object("env");
  env.add_component<LevelLayout>();
  w.step();
  EXPECT_TRUE(w.log().contains("array_start_pos: no object tagged Player to place"));
}

}  // namespace
}  // namespace corvane::game
