/*
 * Checks how the player's damage total moves under hits, armour, medic kits and a scripted death.
 * The total counts upwards: 0 is unhurt, 100 is dead, and a negative value is armour still to be
 * worn through. Tests store the armour choice and level first, then call player(), which spawns
 * the HUD, the camera and the player and steps once. Hits go in as messages by name, and results
 * come back from the component or from the messages the HUD object receives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/ui/image.h"
#include "game/core/game_state.h"
#include "game/core/prefs.h"
#include "game/mission/mission_manager.h"
#include "game/player/player_health.h"
#include "support/test_world.h"

namespace corvane::game::testing {
namespace {

using nlohmann::json;

class PlayerDamageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::reset_fallback();
    Prefs::set_int("armour_selected", -1);
    // Level 1 gives a grace period of 1.15 seconds, which is why waits of 1.3 or 2 seconds below
    // are enough to let a light hit land.
    process_state().level_no = 1;
    w.add_template("ragdoll", R"({"name": "ragdoll", "tag": "ragdoll"})");
  }
  // A HUD stand-in (its messages are recorded) and the player with the red overlay.
  PlayerHealth& player() {
    // The HUD and camera exist before the player's first step, so the damage report sent at the
    // start has a receiver.
    w.spawn(R"({"name": "hud", "tag": "ingamegui"})");
    w.spawn(R"({"name": "cam", "tag": "MainCamera"})");
    GameObject& p = w.spawn(json{
        {"name", "player"},
        {"tag", "Player"},
        {"components",
         {{{"type", "player_damage_controller"},
           {"damage_shower_texture", "overlay"},
           {"scraths", "scratches"},
           {"ingame_panel", "panel"},
           {"ragdol_player", "ragdoll"}}}},
        {"children",
         {{{"name", "overlay"}, {"components", {{{"type", "Image"}, {"color", {1, 0, 0, 1}}}}}},
          {{"name", "scratches"}, {"active", false}},
          {{"name", "panel"}}}}}.dump());
    w.step(1);
    return *p.get_component<PlayerHealth>();
  }
  void hit(float points) { w->send(*w->find("player"), "make_damage"_n, Value(points)); }
  // Returns the last reported damage total, not the health remaining. The fallback -9999 lies
  // outside the totals tested, so a missing report can't pass for 0.
  int last_health() {
    auto m = w.messages_named("health_changes");
    return m.empty() ? -9999 : m.back().arg.as_int();
  }

  corvane::testing::TestWorld w;
};

struct GraceCase {
  int level;
  float seconds;
};
class GracePeriod : public PlayerDamageTest, public ::testing::WithParamInterface<GraceCase> {};

TEST_P(GracePeriod, ByLevelAndOnlyLightHitsWait) {
  // Replaces the level from SetUp and has to come before player(), which fixes the grace period
  // being measured.
  process_state().level_no = GetParam().level;
  PlayerHealth& p = player();
  EXPECT_FLOAT_EQ(p.healed_time(), GetParam().seconds);
  hit(5);
  w.run_for(0.1f);
  hit(5);  // inside the grace period: ignored
  EXPECT_FLOAT_EQ(p.overall_damage(), 5);
  hit(12);  // heavy: always lands
  EXPECT_FLOAT_EQ(p.overall_damage(), 17);
  // The heavy hit starts the grace period afresh. Counted from the first hit, 0.1 + healed_time -
  // 0.05 seconds would already be past it, yet the next light hit is still ignored. Another 0.1
  // seconds brings the time since the heavy hit to 0.05 past the period.
  w.run_for(p.healed_time() - 0.05f);
  hit(5);
  EXPECT_FLOAT_EQ(p.overall_damage(), 17);
  w.run_for(0.1f);
  EXPECT_TRUE(p.can_damage());
  hit(5);
  EXPECT_FLOAT_EQ(p.overall_damage(), 22);
}

// The values fit 1.2 - 0.05 per level with a floor of 0.3: level 10 gives 1.2 - 0.5 = 0.7, level
// 18 reaches 0.3 and level 40 stays there.
INSTANTIATE_TEST_SUITE_P(Levels, GracePeriod,
                         ::testing::Values(GraceCase{0, 1.2f}, GraceCase{1, 1.15f},
                                           GraceCase{10, 0.7f}, GraceCase{18, 0.3f},
                                           GraceCase{40, 0.3f}));

struct ArmourCase {
  int selected;
  int owned;  // "shield_<selected>" before
  float damage;
  int owned_after;
};
class Armour : public PlayerDamageTest, public ::testing::WithParamInterface<ArmourCase> {};

TEST_P(Armour, ComesFromTheStoredChoiceAndIsUsedUp) {
  const ArmourCase c = GetParam();
  Prefs::set_int("armour_selected", c.selected);
  const std::string shield = "shield_" + std::to_string(c.selected);
  Prefs::set_int(shield, c.owned);
  PlayerHealth& p = player();
  EXPECT_FLOAT_EQ(p.overall_damage(), c.damage);
  EXPECT_EQ(last_health(), static_cast<int>(c.damage));
  // The fallback -5 differs from each expected stock, so a lost key would show.
  EXPECT_EQ(Prefs::get_int(shield, -5), c.owned_after);
  // The choice is cleared even when it named no armour, so one choice serves one start.
  EXPECT_EQ(Prefs::get_int("armour_selected", 0), -1);
}

// Armour k starts the total at -100 - 20 * k, so choice 2 gives -140 and choice 4 gives -180. One
// shield leaves the stock, which stops at 0. The extreme integers check that an absurd stored
// choice is refused before it is used as an index.
INSTANTIATE_TEST_SUITE_P(Choices, Armour,
                         ::testing::Values(ArmourCase{-1, 4, 0, 4}, ArmourCase{0, 2, -100, 1},
                                           ArmourCase{1, 0, -120, 0}, ArmourCase{2, 3, -140, 2},
                                           ArmourCase{4, 1, -180, 0},
                                           // No such armour: none is worn, nothing is used up.
                                           ArmourCase{5, 1, 0, 1}, ArmourCase{1000, 2, 0, 2},
                                           ArmourCase{-7, 1, 0, 1}, ArmourCase{INT32_MAX, 1, 0, 1},
                                           ArmourCase{INT32_MIN, 1, 0, 1}));

TEST_F(PlayerDamageTest, NinetyFivePlusFiveKillsAndDeathIsSentOnce) {
  PlayerHealth& p = player();
  hit(95);
  // Outlasts the grace period, otherwise the light hit of 5 would be ignored and the total would
  // stay at 95. 95 + 5 is exactly 100, the smallest total that kills.
  w.run_for(2);
  hit(5);
  EXPECT_TRUE(p.is_player_dead());
  EXPECT_EQ(last_health(), 100);
  // Neither a heavy hit nor a light one after the grace period adds to a dead player's total or
  // announces the death again.
  hit(50);
  w.run_for(2);
  hit(5);
  EXPECT_FLOAT_EQ(p.overall_damage(), 100);
  EXPECT_EQ(w.messages_named("player_dead").size(), 1u);
  EXPECT_EQ(w.messages_named("player_dead")[0].target, "hud");
  EXPECT_EQ(w.messages_named("play_player_killed_sound").size(), 1u);
}

struct MedicCase {
  int armour;    // the armour chosen, -1 for none
  float hit;     // taken first
  float damage;  // then (negative: armour left)
  float after;
};
class MedicKit : public PlayerDamageTest, public ::testing::WithParamInterface<MedicCase> {};

TEST_P(MedicKit, HealsTheLivingOnly) {
  Prefs::set_int("armour_selected", GetParam().armour);
  // Only the case with armour 0 uses this shield: it starts at -100, and the hit of 50 brings it
  // to -50.
  Prefs::set_int("shield_0", 1);
  PlayerHealth& p = player();
  hit(GetParam().hit);
  ASSERT_FLOAT_EQ(p.overall_damage(), GetParam().damage);
  ASSERT_EQ(p.is_player_dead(), GetParam().damage >= 100);
  w->send(*w->find("player"), "use_medic_kit"_n);
  EXPECT_FLOAT_EQ(p.overall_damage(), GetParam().after);
}

// A kit sets the total to 0 instead of subtracting, so 90 becomes 0 and the 50 points of armour
// left at -50 are given up too. At 100 the player is dead and the kit does nothing.
INSTANTIATE_TEST_SUITE_P(Health, MedicKit,
                         ::testing::Values(MedicCase{-1, 90, 90, 0}, MedicCase{0, 50, -50, 0},
                                           MedicCase{-1, 100, 100, 100}));

TEST_F(PlayerDamageTest, OverlayFadesDuringTheGraceAndVanishesWhenPaused) {
  PlayerHealth& p = player();
  Image& overlay = *w->find("player/overlay")->get_component<Image>();
  EXPECT_FALSE(overlay.enabled());
  hit(5);
  EXPECT_TRUE(overlay.enabled());
  w.step(10);
  // The alpha shrinks by a factor of 0.95 per step, about 0.6 after ten. The tolerance allows for
  // one step more or less.
  EXPECT_NEAR(overlay.color.a, std::pow(0.95f, 10.0f), 0.06f);
  w->time().set_time_scale(0);
  w.step(1);
  EXPECT_EQ(overlay.color.a, 0.0f);
  w.step(30);
  EXPECT_EQ(overlay.color.a, 0.0f);
  EXPECT_FALSE(p.can_damage());  // paused time holds the grace period
  w->time().set_time_scale(1);
  // Longer than the full 1.15 seconds, so it suffices however little of the period had run before
  // the pause.
  w.run_for(1.3f);
  EXPECT_TRUE(p.can_damage());
  EXPECT_FALSE(overlay.enabled());
  // The faded alpha is put back when the overlay is switched off, so the next hit starts again
  // from full red.
  EXPECT_EQ(overlay.color, (Color{1, 0, 0, 1}));
}

TEST_F(PlayerDamageTest, ScriptedDeathDropsTheBodyThenKillsOnce) {
  // Supplies the marker "stand", whose position (4, 0, 2) is where the body is expected, instead
  // of at the player.
  w.spawn(R"({"name": "env", "tag": "env",
              "components": [{"type": "array_start_pos", "player_start_pos": "stand"}],
              "children": [{"name": "stand", "transform": {"position": [4, 0, 2]}}]})");
  PlayerHealth& p = player();
  hit(5);  // a grace period does not stop the killing blow
  w->send(*w->find("player"), "kill_the_player"_n);
  // The repeated message must not start a second sequence; the counts at the end stay at one body
  // and one death.
  w->send(*w->find("player"), "kill_the_player"_n);
  // find() returns null for an inactive object, so these two checks show that the scratches were
  // switched on and the panel off.
  EXPECT_TRUE(w->find("player/scratches"));
  EXPECT_FALSE(w->find("player/panel"));
  // The body drops between 0.2 and 0.3 seconds after the message, and death follows between 1.4
  // and 1.5 seconds.
  w.run_for(0.2f);
  EXPECT_EQ(w->count_with_tag(Name("ragdoll")), 0);
  w.run_for(0.1f);
  ASSERT_EQ(w->count_with_tag(Name("ragdoll")), 1);
  EXPECT_EQ(w->find_with_tag(Name("ragdoll"))->transform().position(), (Vec3{4, 0, 2}));
  w.run_for(1.1f);
  EXPECT_FALSE(p.is_player_dead());
  w.run_for(0.1f);
  EXPECT_TRUE(p.is_player_dead());
  w.run_for(2);
  EXPECT_EQ(w->count_with_tag(Name("ragdoll")), 1);
  EXPECT_EQ(w.messages_named("player_dead").size(), 1u);
}

}  // namespace
}  // namespace corvane::game::testing
