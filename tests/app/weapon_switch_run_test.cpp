// A scripted mission: the rifle is emptied and switched out in the middle of its reload; the
// carbine then fires, empties and reloads; back in hand, the rifle finishes its reload and fires.
// Neither gun may be left stuck, and the shared fire control stays on screen.
#include <gtest/gtest.h>

#include <string>

#include "app/app_fixture.h"
#include "app/autopilot/ui_controls.h"
#include "app/headless/run.h"
#include "app/headless/session.h"
#include "engine/runtime/world.h"
#include "game/weapons/gun.h"
#include "game/weapons/gun_holder.h"

namespace corvane::app {
namespace {

constexpr const char* kWeapons = "Player/look/recoil/main_camera/weapons/";
constexpr const char* kFireButton = "HUD/ingame_panel/fire_button";

class WeaponSwitchRun : public ::testing::Test {
 protected:
  // The holder's guns by slot; the ones not in hand are inactive, out of the lookups.
  game::Gun& gun(const game::GunHolder& holder, size_t slot, const char* name) {
    game::Gun* g = slot < holder.guns.size() ? holder.guns[slot].get() : nullptr;
    EXPECT_NE(g, nullptr) << name;
    EXPECT_EQ(g->game_object().path(), std::string(kWeapons) + name);
    return *g;
  }
  World& world() { return run_->session().world(); }
  // Steps the run to the frame that starts at that many seconds (60 frames a second).
  void run_to(float seconds) {
    while (static_cast<float>(run_->session().world().time().unscaled_time()) < seconds)
      ASSERT_TRUE(run_->step());
  }
  bool fire_button_shown() {
    GameObject* b = world().find(kFireButton);
    return b && b->active_in_hierarchy();
  }

  testing::TempDir dir_;
  std::unique_ptr<HeadlessRun> run_;
};

TEST_F(WeaponSwitchRun, AGunSwitchedOutMidReloadReloadsOnReturnAndBothGunsFire) {
  std::string error;
  std::string start_path;
  {
    Options probe;
    probe.command = Command::Run;
    probe.headless = true;
    probe.level = 1;
    probe.frames = 1;
    auto look = HeadlessRun::create(probe, error);
    ASSERT_TRUE(look) << error;
    look->step();
    GameObject* start = find_button_calling(look->session().world(), Name("start_the_game"));
    ASSERT_NE(start, nullptr);
    start_path = start->path();
  }
  Options o;
  o.command = Command::Run;
  o.headless = true;
  o.level = 1;
  o.seed = 3;
  o.prefs_in =
      dir_.write("prefs.json", R"({"levels_unlocked": 1, "weapons_unlocked_2": 1})").string();
  // The rifle (20 rounds, a shot each 0.15 s) is empty after about 3 s of fire and its 1.6 s
  // reload is under way when 2 is pressed; the carbine (0.12 s) empties in under 3 s.
  o.input_script = dir_.write("switch.json", R"({"events": [
      {"frame": 10, "press": ")" + start_path + R"("},
      {"at": 1.0, "hold": ")" + kFireButton + R"(", "for": 3.5},
      {"at": 4.8, "key": "2", "down": true, "for": 0.05},
      {"at": 6.0, "hold": ")" + kFireButton + R"(", "for": 3.5},
      {"at": 11.0, "key": "1", "down": true, "for": 0.05},
      {"at": 14.0, "hold": ")" + kFireButton + R"(", "for": 1.0}]})")
                       .string();
  run_ = HeadlessRun::create(o, error);
  ASSERT_TRUE(run_) << error;
  auto* holder = world().find_object_of_type<game::GunHolder>();
  ASSERT_NE(holder, nullptr);
  run_->step();
  game::Gun& rifle = gun(*holder, 1, "assault_rifle");
  game::Gun& carbine = gun(*holder, 2, "carbine");

  ASSERT_NO_FATAL_FAILURE(run_to(0.9f));
  const int32_t full = rifle.rounds_in_clip();
  ASSERT_GT(full, 0);
  ASSERT_NO_FATAL_FAILURE(run_to(4.7f));
  ASSERT_EQ(rifle.state(), game::GunState::Reloading) << "the rifle emptied and is reloading";
  EXPECT_FALSE(fire_button_shown()) << "the fire control hides while reloading";

  ASSERT_NO_FATAL_FAILURE(run_to(5.8f));
  ASSERT_EQ(holder->gun_index(), 2) << "the carbine is in hand";
  EXPECT_TRUE(fire_button_shown()) << "the carbine keeps the fire control";
  const int32_t carbine_full = carbine.rounds_in_clip();

  ASSERT_NO_FATAL_FAILURE(run_to(7.0f));
  EXPECT_LT(carbine.rounds_in_clip(), carbine_full) << "the carbine fires";
  ASSERT_NO_FATAL_FAILURE(run_to(9.0f));
  EXPECT_EQ(carbine.state(), game::GunState::Reloading) << "the carbine emptied";
  ASSERT_NO_FATAL_FAILURE(run_to(10.9f));
  EXPECT_EQ(carbine.state(), game::GunState::Ready) << "and reloaded";
  EXPECT_GT(carbine.rounds_in_clip(), 0);
  EXPECT_TRUE(fire_button_shown());

  ASSERT_NO_FATAL_FAILURE(run_to(13.8f));
  ASSERT_EQ(holder->gun_index(), 1) << "the rifle is back in hand";
  EXPECT_EQ(rifle.state(), game::GunState::Ready) << "its reload ran again and finished";
  const int32_t reloaded = rifle.rounds_in_clip();
  EXPECT_GT(reloaded, 0);
  EXPECT_TRUE(fire_button_shown());
  ASSERT_NO_FATAL_FAILURE(run_to(15.2f));
  EXPECT_LT(rifle.rounds_in_clip(), reloaded) << "the rifle fires again";
}

}  // namespace
}  // namespace corvane::app
