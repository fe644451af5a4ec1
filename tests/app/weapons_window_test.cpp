// The weapons on screen, in a real window (under Xvfb): an autoplayed mission is captured at
// its first muzzle flash, its first blast and its first kill-cam. Set CORVANE_SHOT_DIR to keep
// the pictures.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/ui_controls.h"
#include "engine/input/input_system.h"
#include "game/core/game_state.h"
#include "game/core/prefs.h"
#include "game/weapons/effect_burst.h"
#include "game/weapons/golden_bullet.h"
#include "window_driver.h"

namespace corvane::app {
namespace {

// The driver steps at 30 frames a second.
constexpr float kDt = 1.0f / 30;

bool has_root_named(World& world, std::string_view name) {
  std::vector<GameObject*> roots;
  world.roots(roots);
  for (GameObject* o : roots)
    if (o->name() == name && o->active_in_hierarchy()) return true;
  return false;
}

// An effect of that pool on screen now.
bool pool_showing(World& world, std::string_view pool) {
  GameObject* p = world.find(pool);
  if (!p) return false;
  std::vector<game::EffectBurst*> bursts;
  p->get_components_in_children<game::EffectBurst>(bursts);
  for (game::EffectBurst* b : bursts)
    if (!b->finished()) return true;
  return false;
}

TEST(WeaponsWindow, MuzzleFlashBlastAndKillCamAreDrawn) {
  testing::WindowDriver window;
  std::string error;
  if (!window.open(error)) GTEST_SKIP() << error;
  Options o;
  o.level = 3;
  o.seed = 4;
  ASSERT_NO_FATAL_FAILURE(
      window.start(o, [](Store&) { game::Prefs::set_int("saved_missiles", 3); }));
  World& world = window.world();

  Autopilot pilot(world);
  auto play = [&] { pilot.feed(kDt); };
  bool flash = false, blast = false, kill_cam = false;
  int blast_age = 0;
  // The state of the frame just drawn, as it was when seen.
  auto shoot = [&](const char* name) { window.shoot(name, false); };
  for (int frame = 0; frame < 30 * 60 && !(flash && blast && kill_cam); ++frame) {
    ASSERT_NO_FATAL_FAILURE(window.frames(1, play));
    if (!flash && pool_showing(world, "effects/muzzle_flashes")) {
      shoot("muzzle_flash.png");
      flash = true;
      // The gun in hand shows its animated model, and the spreading crosshair is drawn.
      const GameObject* arms =
          world.find("Player/look/recoil/main_camera/weapons/assault_rifle/model/arms");
      EXPECT_TRUE(arms && arms->active_in_hierarchy());
      const GameObject* cross = world.find("HUD/ingame_panel/non_zoom_panel/spread_crosshair");
      EXPECT_TRUE(cross && cross->active_in_hierarchy());
    }
    // A tenth of a second into the blast, when it has grown.
    if (!blast &&
        (has_root_named(world, "barrel_explosion") || pool_showing(world, "effects/blasts")))
      if (++blast_age == 3) {
        shoot("explosion.png");
        blast = true;
      }
    if (!kill_cam) {
      auto* bullet = world.find_object_of_type<game::GoldenBullet>();
      if (bullet && bullet->progress() > 0.3f) {
        shoot("kill_cam.png");
        kill_cam = true;
      }
    }
  }
  // The zoom panel with its step buttons, once the kill-cam is over: tap the zoom control.
  for (int i = 0; i < 300 && game::mission_state().golden_bullet_running; ++i)
    ASSERT_NO_FATAL_FAILURE(window.frames(1, play));
  if (GameObject* zoom = world.find("HUD/ingame_panel/zoom_button")) {
    if (visible_centre(world, *zoom)) {
      ASSERT_NO_FATAL_FAILURE(window.tap("HUD/ingame_panel/zoom_button"));
      ASSERT_NO_FATAL_FAILURE(window.frames(10));
      window.shoot("zoom.png");
    }
  }
  // The digit key of an owned weapon: the rifle goes down, the carbine comes up.
  game::Prefs::set_int("weapons_unlocked_2", 1);
  auto& keys = world.system<InputSystem>();
  keys.key_down(Key::Digit2);
  ASSERT_NO_FATAL_FAILURE(window.frames(1, play));
  keys.key_up(Key::Digit2);
  ASSERT_NO_FATAL_FAILURE(window.frames(44, play));
  window.shoot("weapon_2.png");
  const GameObject* carbine =
      world.find("Player/look/recoil/main_camera/weapons/carbine/model/arms");
  EXPECT_TRUE(carbine && carbine->active_in_hierarchy()) << "the carbine is in hand";
  EXPECT_TRUE(flash) << "no muzzle flash seen";
  EXPECT_TRUE(blast) << "no explosion seen";
  EXPECT_TRUE(kill_cam) << "no kill-cam seen";
}

}  // namespace
}  // namespace corvane::app
