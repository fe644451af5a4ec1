// A soldier's skins, noted on its health, and the position lists vehicles and waves start from.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/primitive_renderer.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"
#include "engine/ui/picture.h"
#include "game/enemies/position_list.h"
#include "game/enemies/skin_switcher.h"
#include "game/enemies/soldier_health.h"
#include "support/test_world.h"

namespace corvane::game {
namespace {

using corvane::testing::TestWorld;

// With no textures listed, 3 and -1 are both out of range, and each must be answered with a log
// line naming the number and the object.
TEST(SkinSwitcher, EmptyListDoesNothingAndABadNumberIsRefused) {
  TestWorld w;
  GameObject& o = w.spawn(R"({"name":"soldier","components":[
    {"type":"PrimitiveRenderer"},{"type":"change_textures"}]})");
  w.step();
  w->send(o, "change_tex"_n, Value(int32_t{3}));
  EXPECT_TRUE(w.log().contains("change_textures: no texture 3 on soldier"));
  w->send(o, "change_tex"_n, Value(int32_t{-1}));
  EXPECT_TRUE(w.log().contains("change_textures: no texture -1 on soldier"));
}

// The random skin of the mesh below a soldier is the one its health keeps for the ragdoll;
// with not_random the mesh keeps its own and nothing is noted.
TEST(SkinSwitcher, TheWornSkinIsNotedOnTheSoldiersHealth) {
  // Each pass builds its own world, so a skin noted in one pass cannot reach the other.
  for (bool not_random : {false, true}) {
    TestWorld w;
    w.content().add_asset("picture", "skin_a", Picture::solid(2, 2, Color{1, 0, 0, 1}));
    w.content().add_asset("picture", "skin_b", Picture::solid(2, 2, Color{0, 0, 1, 1}));
    GameObject& soldier =
        w.spawn(std::string(R"({"name":"soldier","components":[
      {"type":"enemy_damage"}],"children":[{"name":"mesh","components":[
      {"type":"PrimitiveRenderer"},{"type":"change_textures","not_random":)") +
                (not_random ? "true" : "false") + R"(,"textures":["skin_a","skin_b"]}]}]})");
    w.step();
    const auto* health = soldier.get_component<SoldierHealth>();
    const auto* mesh = soldier.find_child("mesh")->get_component<PrimitiveRenderer>();
    const auto* skins = soldier.find_child("mesh")->get_component<SkinSwitcher>();
    ASSERT_NE(health, nullptr);
    // -1 stands for no skin noted. The pass has to end here, because -1 is no index into the
    // textures.
    if (not_random) {
      EXPECT_EQ(health->skin_no(), -1);
      EXPECT_FALSE(mesh->texture);
      continue;
    }
    // The pick is random, so only its range is fixed: two textures allow 0 or 1. These checks also
    // guard the cast and the lookup below.
    ASSERT_GE(health->skin_no(), 0);
    ASSERT_LT(health->skin_no(), 2);
    // This compares pointers, so the mesh must wear the very picture the noted number selects, not
    // just one that looks alike.
    EXPECT_EQ(mesh->texture.get(), skins->textures[static_cast<size_t>(health->skin_no())].get());
  }
}

// The key is spelled "trasn" in the scene data and must stay so here, since that spelling is what
// the test pins.
TEST(PositionList, ReadsItsPositionsUnderTheFieldScenesUse) {
  TestWorld w;
  GameObject& o = w.spawn(R"({"name":"spawns","components":[{"type":"class_of_trans",
    "trasn":["a","b"]}],"children":[{"name":"a"},{"name":"b"}]})");
  const auto* list = o.get_component<PositionList>();
  ASSERT_NE(list, nullptr);
  // The size is asserted first because the lines below index both entries; they also pin the order
  // to that of the list.
  ASSERT_EQ(list->positions.size(), 2u);
  EXPECT_EQ(list->positions[0].get(), &o.find_child("a")->transform());
  EXPECT_EQ(list->positions[1].get(), &o.find_child("b")->transform());
}

}  // namespace
}  // namespace corvane::game
