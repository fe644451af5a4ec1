// Explosive barrels: who dies, who is hurt, who is only alerted, and what else the blast does.
#include <gtest/gtest.h>

#include "game/weapons/explosive_barrel.h"
#include "weapons_fixture.h"

namespace corvane::game::testing {
namespace {

class BarrelTest : public WeaponsFixture {
 protected:
  // No position is given, so the barrel stands at the origin and a soldier's x is also its
  // distance from the blast.
  GameObject& barrel() {
    return spawn({{"name", "barrel"},
                  {"tag", "explosion_barrel"},
                  {"components",
                   {{{"type", "on_barrel_explode"}, {"destroy_prefab", "barrel_explosion"}}}}});
  }
  void soldier(const std::string& name, float x) {
    spawn({{"name", name}, {"tag", "enemy_soldier"}, {"transform", {{"position", {x, 0, 0}}}}});
  }
  // The comparison adds 1 for a matching target and 0 otherwise, so only messages addressed to
  // that object are counted.
  int sent(const char* message, const std::string& to) {
    int n = 0;
    for (const auto& m : w.messages_named(message)) n += m.target == to;
    return n;
  }
};

// The soldiers sit on the edges of the ranges. At 5.9 the blast kills; at exactly 6 it only hurts,
// for 50; at exactly 15 it does no damage and only alerts.
TEST_F(BarrelTest, KillsInsideSixHurtsInsideFifteenAndAlertsEveryoneOnceEach) {
  soldier("close", 5.9f);
  soldier("at_six", 6);
  soldier("at_fifteen", 15);
  spawn({{"name", "voice"}, {"tag", "interactive_sound"}});
  spawn({{"name", "music"}, {"tag", "ingame_music"}});
  GameObject& b = barrel();
  // A Ref turns false once its object is destroyed, whereas the plain reference could not be
  // tested after that.
  Ref<GameObject> ref(&b);
  w->send(b, "explode_barrel"_n);
  w->send(b, "explode_barrel"_n);  // a second shot in the same frame blows up nothing more
  EXPECT_EQ(w->count_with_tag(Name("enemy_soldier")), 3) << "the blast strikes a frame later";
  EXPECT_TRUE(w->find("barrel_explosion")) << "but shows at once";
  w.step(2);
  EXPECT_EQ(sent("die_with_barrel_explosion", "close"), 1);
  EXPECT_EQ(sent("die_with_barrel_explosion", "at_six"), 0);
  const auto hurt = w.messages_named("damage_is");
  ASSERT_EQ(hurt.size(), 1u);
  EXPECT_EQ(hurt[0].target, "at_six");
  EXPECT_FLOAT_EQ(hurt[0].arg.as_float(), 50.0f);
  // The soldier who is killed gets the alert too, and none gets it twice despite the two explode
  // messages.
  for (const char* s : {"close", "at_six", "at_fifteen"})
    EXPECT_EQ(sent("start_shooting", s), 1) << s;
  EXPECT_EQ(w.messages_named("barrel_shot_sound").size(), 1u);
  const auto music = w.messages_named("change_music");
  ASSERT_EQ(music.size(), 1u);
  EXPECT_EQ(music[0].arg.as_int(), 2);
  EXPECT_FALSE(ref);
}

// The sound cue and the barrel's own removal must not depend on finding a soldier or a music
// object.
TEST_F(BarrelTest, WithNobodyLeftItStillCuesAndDisappears) {
  spawn({{"name", "voice"}, {"tag", "interactive_sound"}});
  GameObject& b = barrel();
  Ref<GameObject> ref(&b);
  w->send(b, "explode_barrel"_n);
  w.step(2);
  EXPECT_EQ(w.messages_named("barrel_shot_sound").size(), 1u);
  EXPECT_FALSE(ref);
}

TEST_F(BarrelTest, ItPushesTheBodiesAroundIt) {
  // Gravity is off, so a move along x can only come from the blast.
  GameObject& crate = spawn({{"name", "crate"},
                             {"transform", {{"position", {3, 0, 0}}}},
                             {"components",
                              {{{"type", "BoxCollider"}, {"size", {1, 1, 1}}},
                               {{"type", "Rigidbody"}, {"use_gravity", false}}}}});
  GameObject& b = barrel();
  w->send(b, "explode_barrel"_n);
  // The blast strikes a frame late, so some of these frames are needed before the push shows in
  // the position.
  w.step(4);
  EXPECT_GT(crate.transform().position().x, 3.05f);
}

}  // namespace
}  // namespace corvane::game::testing
