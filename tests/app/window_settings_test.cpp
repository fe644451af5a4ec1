// The window as the player left it, kept in the store only when it could be a window; and the
// game's icon.
#include "app/window/window_settings.h"

#include <gtest/gtest.h>

#include <set>

#include "app/autopilot/ui_controls.h"
#include "app/headless/run.h"
#include "app/headless/session.h"
#include "app/window/play.h"
#include "engine/input/input_system.h"
#include "engine/store/store.h"
#include "game/mission/mission_hud.h"

namespace corvane::app {
namespace {

// Checks what the window keeps between runs, the icon it wears and what it does to a mission when
// it loses the focus. Placements go through an in-memory store, once as the window would write
// them and once as raw keys, so the limits are tested on writing and on reading. The focus test
// drives a headless run from the start panel to the fight and calls pause_mission in both states.
TEST(WindowSettings, APlacementComesBackAsItWasStored) {
  // A negative x is valid, as on a screen left of the main one, and 160 by 120 is accepted while a
  // width of 159 is refused below.
  const WindowPlacement cases[] = {{40, 60, 1280, 720, false},
                                   {-200, 10, 800, 600, true},
                                   {0, 0, 160, 120, false},
                                   {3000, 2000, 3840, 2160, true}};
  for (const WindowPlacement& p : cases) {
    auto store = Store::open_in_memory();
    EXPECT_FALSE(stored_placement(*store)) << "nothing stored yet";
    store_placement(*store, p);
    const auto back = stored_placement(*store);
    ASSERT_TRUE(back) << p.width << "x" << p.height;
    EXPECT_EQ(*back, p) << p.width << "x" << p.height;
  }
}

TEST(WindowSettings, NoWindowCouldHaveTheseAndNoneIsStoredOrRead) {
  // One fault each: no size at all, a width one short of 160, a height far too large, and an x far
  // off any screen.
  const WindowPlacement cases[] = {{0, 0, 0, 0, false},
                                   {0, 0, 159, 720, false},
                                   {0, 0, 1280, 20000, false},
                                   {500000, 0, 1280, 720, false}};
  for (const WindowPlacement& p : cases) {
    auto store = Store::open_in_memory();
    store_placement(*store, p);
    // The refused placement must leave no width behind, since the raw writes below would hide it.
    EXPECT_FALSE(store->has_key(kWindowWidthKey)) << p.width << "x" << p.height;
    // Hand-edited numbers a window could not have are read as nothing stored.
    store->set_int(kWindowXKey, p.x);
    store->set_int(kWindowYKey, p.y);
    store->set_int(kWindowWidthKey, p.width);
    store->set_int(kWindowHeightKey, p.height);
    EXPECT_FALSE(stored_placement(*store)) << p.width << "x" << p.height;
  }
}

TEST(WindowSettings, TheIconIsASquareOfOurColoursWithClearCorners) {
  for (int side : {16, 32, 64}) {
    const std::vector<uint8_t> icon = window_icon(side);
    ASSERT_EQ(icon.size(), static_cast<size_t>(side * side * 4));
    // Four bytes a pixel with alpha last, so byte 3 is the alpha of the first pixel.
    EXPECT_EQ(icon[3], 0) << "the corner is transparent";
    std::set<uint32_t> colours;
    // Only fully opaque pixels count, so half-transparent edge pixels do not pass for colours. The
    // three bytes are packed into one number: 255, 128, 0 becomes 0xFF8000.
    for (size_t i = 0; i < icon.size(); i += 4)
      if (icon[i + 3] == 255) colours.insert(icon[i] << 16 | icon[i + 1] << 8 | icon[i + 2]);
    EXPECT_GE(colours.size(), 3u) << side << ": the disc, the ring and the dot";
  }
  EXPECT_TRUE(window_icon(0).empty());
}

// Losing the focus pauses a fight under way and nothing else.
TEST(WindowFocus, LosingItPausesAMissionUnderWayOnly) {
  Options o;
  o.command = Command::Run;
  o.headless = true;
  o.level = 1;
  o.seed = 1;
  std::string error;
  auto run = HeadlessRun::create(o, error);
  ASSERT_TRUE(run) << error;
  World& world = run->session().world();
  // Looked up afresh at each call, so no pointer is held across steps.
  auto hud = [&world] { return world.find_object_of_type<game::MissionHud>(); };
  for (int i = 0; i < 3; ++i) run->step();
  ASSERT_NE(hud(), nullptr);
  ASSERT_EQ(hud()->mode(), game::HudMode::StartPanel);
  pause_mission(world);
  EXPECT_EQ(hud()->mode(), game::HudMode::StartPanel) << "the start panel stays";
  // The start button, tapped.
  auto at = control_centre(world, "HUD/start_panel/card/start_button", error);
  ASSERT_TRUE(at) << error;
  // The same finger id goes down and up with a step between, so the button sees a press in one
  // frame and the release in a later one.
  world.system<InputSystem>().touch_down(5, *at);
  run->step();
  world.system<InputSystem>().touch_up(5, *at);
  for (int i = 0; i < 3; ++i) run->step();
  ASSERT_EQ(hud()->mode(), game::HudMode::Playing);
  pause_mission(world);
  EXPECT_EQ(hud()->mode(), game::HudMode::Paused);
  // A paused mission stops game time as well as changing the HUD's mode.
  EXPECT_FLOAT_EQ(world.time().time_scale(), 0.0f);
  EXPECT_NE(world.find("HUD/pause_panel"), nullptr);
}

}  // namespace
}  // namespace corvane::app
