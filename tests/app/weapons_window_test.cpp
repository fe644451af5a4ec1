// The weapons on screen, in a real window (under Xvfb): an autoplayed mission is captured at
// its first muzzle flash, its first blast and its first kill-cam. Set CORVANE_SHOT_DIR to keep
// the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/autopilot/autopilot.h"
#include "app/headless/session.h"
#include "app/autopilot/ui_controls.h"
#include "engine/input/input_system.h"
#include "app_fixture.h"
#include "engine/audio/audio_system.h"
#include "engine/render/png_reader.h"
#include "engine/render/window_front_end.h"
#include "game/core/game_state.h"
#include "game/core/prefs.h"
#include "game/weapons/effect_burst.h"
#include "game/weapons/golden_bullet.h"

namespace corvane::app {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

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
  AudioSystem::use_headless();
  std::string error;
  WindowOptions window;
  window.width = kWidth;
  window.height = kHeight;
  auto front = WindowFrontEnd::open(window, error);
  if (!front) GTEST_SKIP() << error;

  testing::TempDir dir;
  const char* keep = std::getenv("CORVANE_SHOT_DIR");
  const std::filesystem::path out = keep ? std::filesystem::path(keep) : dir.path();
  Options o;
  o.command = Command::Play;
  o.level = 3;
  o.seed = 4;
  o.data_dir = dir.path().string();
  auto session = Session::create(o, false, error);
  ASSERT_TRUE(session) << error;
  game::Prefs::set_int("saved_missiles", 3);
  ASSERT_TRUE(session->load_first_scene(o, error)) << error;
  World& world = session->world();

  Autopilot pilot(world);
  const float dt = 1.0f / 60.0f;
  bool flash = false, blast = false, kill_cam = false;
  int blast_age = 0;
  auto shoot = [&](const char* name) {
    const auto file = out / name;
    EXPECT_TRUE(front->save_screenshot(file, error)) << error;
    testing::PngImage image;
    EXPECT_TRUE(testing::read_png_file(file, image, error)) << error;
    EXPECT_EQ(image.width, kWidth);
  };
  for (int frame = 0; frame < 60 * 60 && !(flash && blast && kill_cam); ++frame) {
    ASSERT_TRUE(front->pump(world));
    pilot.feed(dt);
    world.step(dt);
    session->between_frames(dt);
    front->render(world);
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
    if (!blast && (has_root_named(world, "barrel_explosion") || pool_showing(world, "effects/blasts")))
      if (++blast_age == 6) {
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
  for (int i = 0; i < 600 && game::mission_state().golden_bullet_running; ++i) {
    ASSERT_TRUE(front->pump(world));
    pilot.feed(dt);
    world.step(dt);
    session->between_frames(dt);
    front->render(world);
  }
  if (GameObject* zoom = world.find("HUD/ingame_panel/zoom_button")) {
    if (auto at = visible_centre(world, *zoom)) {
      auto& input = world.system<InputSystem>();
      input.touch_down(4, *at);
      for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(front->pump(world));
        world.step(dt);
        front->render(world);
        input.touch_up(4, *at);
      }
      for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(front->pump(world));
        world.step(dt);
        front->render(world);
      }
      shoot("zoom.png");
    }
  }
  // The digit key of an owned weapon: the rifle goes down, the carbine comes up.
  game::Prefs::set_int("weapons_unlocked_2", 1);
  auto& keys = world.system<InputSystem>();
  keys.key_down(Key::Digit2);
  for (int i = 0; i < 90; ++i) {
    ASSERT_TRUE(front->pump(world));
    pilot.feed(dt);
    world.step(dt);
    session->between_frames(dt);
    front->render(world);
    keys.key_up(Key::Digit2);
  }
  shoot("weapon_2.png");
  const GameObject* carbine =
      world.find("Player/look/recoil/main_camera/weapons/carbine/model/arms");
  EXPECT_TRUE(carbine && carbine->active_in_hierarchy()) << "the carbine is in hand";
  EXPECT_TRUE(flash) << "no muzzle flash seen";
  EXPECT_TRUE(blast) << "no explosion seen";
  EXPECT_TRUE(kill_cam) << "no kill-cam seen";
}

}  // namespace
}  // namespace corvane::app
