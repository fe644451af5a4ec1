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
#include "engine/render/camera.h"
#include "engine/render/primitive_renderer.h"
#include "game/core/game_state.h"
#include "game/core/prefs.h"
#include "game/weapons/effect_burst.h"
#include "game/weapons/golden_bullet.h"
#include "window_driver.h"

namespace corvane::app {
namespace {

// The driver steps at 30 frames a second.
constexpr float kDt = 1.0f / 30;

// Looks at root objects only, by exact name; an inactive one does not count as on screen.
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
  // A missing pool reads as nothing showing, so it surfaces later as an effect never seen.
  if (!p) return false;
  std::vector<game::EffectBurst*> bursts;
  p->get_components_in_children<game::EffectBurst>(bursts);
  for (game::EffectBurst* b : bursts)
    if (!b->finished()) return true;
  return false;
}

// The drawn centre of the flash now on screen, in pixels; false when none shows.
bool flash_on_screen(World& world, Vec2& at) {
  GameObject* p = world.find("effects/muzzle_flashes");
  const Camera* cam = Camera::main(world);
  if (!p || !cam) return false;
  std::vector<game::EffectBurst*> bursts;
  p->get_components_in_children<game::EffectBurst>(bursts);
  for (game::EffectBurst* b : bursts) {
    if (b->finished()) continue;
    const auto* core = b->game_object().get_component<PrimitiveRenderer>();
    const Vec3 s = cam->world_to_screen_point(b->transform().transform_point(core->offset));
    at = {s.x, s.y};
    return true;
  }
  return false;
}

// The tip of a gun model as drawn: of all its parts' front faces, the one farthest forward.
Vec2 barrel_tip_on_screen(World& world, const GameObject& gun) {
  std::vector<PrimitiveRenderer*> parts;
  gun.get_components_in_children<PrimitiveRenderer>(parts);
  const Vec3 forward = gun.transform().forward();
  Vec3 tip;
  float best = -1e9f;
  for (PrimitiveRenderer* r : parts) {
    if (!r->game_object().active_in_hierarchy()) continue;
    const Vec3 front = r->game_object().transform().local_to_world().transform_point(
        r->part_matrix().transform_point(Vec3{0, 0, 0.5f}));
    if (const float along = dot(front, forward); along > best) best = along, tip = front;
  }
  const Vec3 s = Camera::main(world)->world_to_screen_point(tip);
  return {s.x, s.y};
}

// One window size of the test below.
void flash_on_the_barrel_tip(int width, int height) {
  testing::WindowDriver window;
  std::string error;
  if (!window.open(error, width, height)) GTEST_SKIP() << error;
  const std::string at_size = "_" + std::to_string(width) + ".png";
  // Six pixels at 720 lines, in proportion elsewhere.
  const float slack = 6.0f * static_cast<float>(height) / 720;
  Options o;
  o.level = 3;
  o.seed = 4;
  ASSERT_NO_FATAL_FAILURE(
      window.start(o, [](Store&) { game::Prefs::set_int("weapons_unlocked_2", 1); }));
  World& world = window.world();
  Autopilot pilot(world);
  struct Case {
    const char* gun;
    Key key;
  };
  const Case cases[] = {{"assault_rifle", Key::Digit1}, {"carbine", Key::Digit2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gun);
    auto& keys = world.system<InputSystem>();
    keys.key_down(c.key);
    ASSERT_NO_FATAL_FAILURE(window.frames(1, [&] { pilot.feed(kDt); }));
    keys.key_up(c.key);
    ASSERT_NO_FATAL_FAILURE(window.frames(45, [&] { pilot.feed(kDt); }));
    const std::string path = std::string("Player/look/recoil/main_camera/weapons/") + c.gun;
    const GameObject* gun = world.find(path);
    ASSERT_TRUE(gun && gun->active_in_hierarchy());
    // A few shots, each checked in the frame it shows and the next, while the gun kicks.
    int seen = 0;
    Vec2 flash;
    ASSERT_TRUE(window.autoplay_until(pilot, [&] {
      if (!flash_on_screen(world, flash)) return false;
      const Vec2 tip = barrel_tip_on_screen(world, *gun);
      EXPECT_LT((flash - tip).length(), slack)
          << "flash at " << flash.x << "," << flash.y << ", tip at " << tip.x << "," << tip.y;
      if (++seen == 1) window.shoot(std::string("flash_") + c.gun + at_size, false);
      return seen >= 6;
    })) << "no muzzle flash seen";
  }
}

// Each gun's flash is drawn on its barrel's tip as the animated model shows it, not where the
// gun's own muzzle point stands, in a small 4:3 window and a large 16:9 one.
TEST(WeaponsWindow, MuzzleFlashSitsOnTheBarrelTip) {
  struct Size {
    int width, height;
  };
  for (const Size size : {Size{800, 600}, Size{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    flash_on_the_barrel_tip(size.width, size.height);
  }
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
