// The weapon animation controller's input rules and magazine, and the aiming aids.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/ui/slider.h"
#include "game/weapons/crosshair.h"
#include "game/weapons/weapon_animation_controller.h"
#include "game/weapons/zoom_button.h"
#include "weapons_fixture.h"

namespace corvane::game::testing {
namespace {

using F = WeaponFlag;

// The tests stand in for the animation clips: they call the ammo callbacks by hand and step frames
// so that the controller reads the input in between.
class WeaponAnimationTest : public WeaponsFixture {
 protected:
  // The controller hides its weapon at start; the slot shows it again, as the slots do.
  WeaponAnimationController& weapon(const json& fields = json::object()) {
    // Defaults of 30 rounds in the magazine and 90 in reserve; the counts expected in the tests
    // start from these unless a field is overridden.
    json c = {{"type", "Gun_Controller"}, {"animator", "."},     {"AmmoQuantity", 30},
              {"AmmoReserve", 90},        {"FireSound", "fire"}, {"DryFireSound", "dry"}};
    c.update(fields);
    GameObject& o = spawn({{"name", "weapon"},
                           {"components", {{{"type", "Animator"}, {"controller", "weapon"}}, c}},
                           {"children",
                            {{{"name", "fire"}, {"components", {{{"type", "AudioSource"}}}}},
                             {{"name", "dry"}, {"components", {{{"type", "AudioSource"}}}}}}}});
    // The first frame has to run before the weapon is shown, because the hiding at start would
    // undo an earlier set_active. The second frame lets the controller update once while visible.
    w.step();
    o.set_active(true);
    w.step();
    return *o.get_component<WeaponAnimationController>();
  }
  void frame() { w.step(); }
  // Fires that many single shots, as the fire animation's callbacks count them, and lets go.
  void spend(WeaponAnimationController& c, int rounds) {
    input().mouse_button(0, true, {10, 10});
    frame();
    for (int i = 0; i < rounds; ++i) c.single_fire_ammo_counter();
    input().mouse_button(0, false, {10, 10});
    frame();
  }
  // Reads the animator's own parameter, so a test can check that a flag really reached the
  // animator and was not just set in the controller.
  bool param(WeaponAnimationController& c, const char* name) {
    return c.animator->get_bool(Name(name));
  }
};

TEST_F(WeaponAnimationTest, StartsHiddenWithAFullMagazineAndShowsItsCount) {
  WeaponAnimationController& c = weapon();
  EXPECT_EQ(c.clip(), 30);
  EXPECT_FALSE(c.flag(F::Idle));
  // The shipped select clip ends by calling DisableSelectAnim.
  w.run_for(0.6f);
  EXPECT_TRUE(c.flag(F::Idle));
  EXPECT_TRUE(param(c, "Idle"));
}

// The same key is tried twice, with 30 of 30 and then with 12 of 30 rounds. The release in between
// makes the second one a new press.
TEST_F(WeaponAnimationTest, RWithAFullMagazineStaysIdleAndRWithRoundsGoneReloads) {
  WeaponAnimationController& c = weapon();
  input().key_down(Key::R);
  frame();
  EXPECT_FALSE(c.flag(F::Reload));
  EXPECT_TRUE(c.flag(F::Idle));
  input().key_up(Key::R);
  frame();
  spend(c, 18);
  ASSERT_EQ(c.clip(), 12);
  input().key_down(Key::R);
  frame();
  EXPECT_TRUE(c.flag(F::Reload));
  EXPECT_TRUE(param(c, "Reload"));
  EXPECT_FALSE(param(c, "Idle"));
}

TEST_F(WeaponAnimationTest, AnEmptyReserveClearsReloadingEveryFrame) {
  // A reload that takes the last of the reserve: the next frame drops the reload for idle.
  WeaponAnimationController& c = weapon({{"AmmoReserve", 5}});
  // Leaves 20 rounds, so the reload wants 10 but the reserve holds 5. All 5 go in, the reserve
  // reaches 0 and the reload has nothing left to draw on.
  spend(c, 10);
  input().key_down(Key::R);
  frame();
  ASSERT_TRUE(c.flag(F::Reload));
  input().key_up(Key::R);
  c.add_ammo();
  w.run_for(0.2f);
  ASSERT_EQ(c.ammo_reserve, 0);
  EXPECT_FALSE(c.flag(F::Reload));
  EXPECT_TRUE(c.flag(F::Idle));
  // Fire held on an empty magazine asks for the empty reload until the reserve runs out.
  WeaponAnimationController& held = weapon({{"AmmoReserve", 5}});
  input().mouse_button(0, true, {10, 10});
  frame();
  // The button stays down through all 30 callbacks, so the magazine empties during a single press
  // and the next frame finds fire held on nothing.
  for (int i = 0; i < 30; ++i) held.single_fire_ammo_counter();
  frame();
  ASSERT_TRUE(held.flag(F::EmptyReload));
  // Moves the last 5 rounds into the magazine while fire is still held, so the flag has to clear
  // without a release.
  held.add_ammo();
  w.run_for(0.2f);
  ASSERT_EQ(held.ammo_reserve, 0);
  EXPECT_FALSE(held.flag(F::EmptyReload));
  EXPECT_TRUE(held.flag(F::Idle));
  input().mouse_button(0, false, {10, 10});
  frame();
}

// The same press on an empty magazine is tried with 90 rounds in reserve and with none; the
// reserve alone decides between the empty reload and the dry fire.
TEST_F(WeaponAnimationTest, FiringEmptyReloadsFromTheReserveOrDryFiresWithoutOne) {
  {
    WeaponAnimationController& c = weapon();
    spend(c, 30);
    input().mouse_button(0, true, {10, 10});
    frame();
    EXPECT_TRUE(c.flag(F::EmptyReload));
    EXPECT_FALSE(c.flag(F::DryFire));
    input().mouse_button(0, false, {10, 10});
    frame();
  }
  WeaponAnimationController& dry = weapon({{"AmmoReserve", 0}});
  input().mouse_button(0, true, {10, 10});
  frame();
  for (int i = 0; i < 30; ++i) dry.single_fire_ammo_counter();
  ASSERT_EQ(dry.clip(), 0);
  // The magazine ran out during the previous press, so the button is let go and pressed again to
  // test a press that starts with nothing loaded.
  input().mouse_button(0, false, {10, 10});
  frame();
  input().mouse_button(0, true, {10, 10});
  frame();
  EXPECT_TRUE(dry.flag(F::DryFire));
  EXPECT_TRUE(param(dry, "DryFire"));
  EXPECT_FALSE(dry.flag(F::EmptyReload));
}

// Four callbacks at one round per two take 2 rounds, 30 to 28. After the release the same four
// must take none, so a fire clip still playing out cannot use up ammunition.
TEST_F(WeaponAnimationTest, AutomaticFireTakesOneRoundPerTwoCallbacksOnlyWhileHeld) {
  WeaponAnimationController& c = weapon();
  input().mouse_button(0, true, {10, 10});
  frame();
  for (int i = 0; i < 4; ++i) c.auto_fire_ammo_counter();
  EXPECT_EQ(c.clip(), 28);
  input().mouse_button(0, false, {10, 10});
  frame();
  for (int i = 0; i < 4; ++i) c.auto_fire_ammo_counter();
  EXPECT_EQ(c.clip(), 28);
  c.single_fire_ammo_counter();
  EXPECT_EQ(c.clip(), 28) << "a single shot counts only while button 0 is held";
}

// With 4 of 6 rounds loaded, the first shell makes 5 and the loop goes on; the second makes 6 and
// ends it. The flags are read with no frame in between, so the change has to happen inside
// add_shotgun_ammo itself.
TEST_F(WeaponAnimationTest, AShotgunLeavesItsReloadLoopWhenTheMagazineIsFull) {
  WeaponAnimationController& c = weapon({{"AmmoQuantity", 6}, {"IsShotgun", 1}});
  spend(c, 2);
  c.play_reload_loop();
  ASSERT_TRUE(c.flag(F::ReloadLoop));
  c.add_shotgun_ammo();
  EXPECT_TRUE(c.flag(F::ReloadLoop));
  c.add_shotgun_ammo();
  EXPECT_FALSE(c.flag(F::ReloadLoop));
  EXPECT_TRUE(c.flag(F::EndReload));
}

TEST_F(WeaponAnimationTest, AddAmmoFillsFromTheReserveOrEmptiesIt) {
  struct Case {
    int clip, reserve, clip_after, reserve_after;
  };
  // In the first case the magazine lacks 20 and the reserve covers it, leaving 90 - 20 = 70. In
  // the second the reserve has only 5, so the magazine stops at 15. A new weapon for each case
  // keeps the counts from carrying over.
  for (const Case k : {Case{10, 90, 30, 70}, Case{10, 5, 15, 0}}) {
    WeaponAnimationController& c = weapon({{"AmmoReserve", k.reserve}});
    spend(c, 30 - k.clip);
    c.add_ammo();
    // The counts are read a little later and not straight after add_ammo, so the test does not
    // require the transfer to be immediate.
    w.run_for(0.2f);
    EXPECT_EQ(c.clip(), k.clip_after);
    EXPECT_EQ(c.ammo_reserve, k.reserve_after);
  }
}

// What opens the crosshair here is the W key being held, not a shot. The spread goes from 20 at
// rest to 60, reaching it between 0.25 and 0.27 s, and takes longer to close, between 0.30 and
// 0.33 s. The exact values at both ends show that it stops there without overshooting.
TEST_F(WeaponAnimationTest, TheCrosshairOpensWhileFiringAndClosesAfter) {
  GameObject& o = spawn({{"name", "cross"}, {"components", {{{"type", "Crosshair"}}}}});
  auto* cross = o.get_component<Crosshair>();
  EXPECT_FALSE(o.active_self()) << "hidden until something shows it";
  o.set_active(true);
  EXPECT_FLOAT_EQ(cross->spread, 20);
  input().key_down(Key::W);
  w.run_for(0.25f);
  EXPECT_LT(cross->spread, 60);
  w.run_for(0.02f);
  EXPECT_FLOAT_EQ(cross->spread, 60);
  input().key_up(Key::W);
  w.run_for(0.3f);
  EXPECT_GT(cross->spread, 20);
  w.run_for(0.03f);
  EXPECT_FLOAT_EQ(cross->spread, 20);
}

// Red needs three things at once: the crosshair shown, an enemy marked in sight and firing
// permitted. The test adds them in turn, then takes the first away and expects white although the
// enemy is still marked.
TEST_F(WeaponAnimationTest, TheCrosshairIsRedWhileTheHudSaysTheAimIsOnAnEnemy) {
  MissionHud& gui = hud(HudMode::Playing);
  GameObject& o = spawn({{"name", "cross"}, {"components", {{{"type", "Crosshair"}}}}});
  o.set_active(true);
  UiSystem& ui = w->system<UiSystem>();
  ui.set_drawing(true);
  // How many arms of each colour the next frame draws.
  auto arms = [&](Color colour) {
    w.step();
    int n = 0;
    for (const DrawRect& r : ui.build_draw_list().rects())
      n += r.picture && r.picture->pixel(0, 0) == colour;
    return n;
  };
  w.step();  // the HUD starts: no firing yet, no enemy in the aim
  EXPECT_EQ(arms(Color::white()), 4);
  gui.show_crosshair(true);
  gui.mark_enemy_in_sight(true);
  EXPECT_EQ(arms(Color::white()), 4);  // firing is not permitted yet
  w->send(gui.game_object(), Name("permit_to_fire"));
  // The permission does not have to act at once; the tests give it 0.35 s before relying on it.
  w.run_for(0.35f);
  EXPECT_EQ(arms(Color::red()), 4);
  gui.show_crosshair(false);  // a launcher slot is in hand
  EXPECT_EQ(arms(Color::white()), 4);
}

// The launcher holder's ray raises the flag over an enemy. Only the drawn crosshair reads it, so
// with nothing drawn the ray is left out and the flag stays down.
TEST_F(WeaponAnimationTest, TheAimOnAnEnemyIsLookedForOnlyWhileTheCrosshairIsDrawn) {
  MissionHud& gui = hud(HudMode::Playing);
  camera();
  spawn({{"name", "holder"}, {"components", {{{"type", "WeaponController"}}}}});
  GameObject& enemy = spawn({{"name", "enemy"},
                             {"tag", "enemy_soldier"},
                             {"transform", {{"position", {0, 0, 10}}}},
                             {"components", {{{"type", "BoxCollider"}, {"size", {2, 2, 2}}}}}});
  UiSystem& ui = w->system<UiSystem>();
  w->send(gui.game_object(), Name("permit_to_fire"));
  w.run_for(0.35f);
  struct Case {
    bool drawing;
    Vec3 enemy_at;
    bool red;
  };
  // The middle case moves the enemy 30 to the side, which drops the flag. The last one puts it
  // back in the aim with drawing off, so a flag that stays down there means the ray was skipped,
  // not that it missed.
  for (const Case& c : {Case{true, {0, 0, 10}, true}, Case{true, {30, 0, 10}, false},
                        Case{false, {0, 0, 10}, false}}) {
    ui.set_drawing(c.drawing);
    enemy.transform().set_position(c.enemy_at);
    w.step();
    EXPECT_EQ(gui.red_cross_hair(), c.red)
        << "drawing " << c.drawing << ", enemy at x " << c.enemy_at.x;
  }
}

TEST_F(WeaponAnimationTest, ZoomButtonsStepTheIndexAndTheSliderOnlyOnATapThatEndsOnThem) {
  GameObject& o =
      spawn({{"name", "zoom_in"},
             {"components",
              {{{"type", "ZoomInOut"},
                {"position", {100, 100}},
                {"size", {50, 50}},
                {"zoom_slider", "slider"}}}},
             {"children",
              {{{"name", "slider"},
                {"components", {{{"type", "RectTransform"}}, {{"type", "Slider"}}}}}}}});
  auto* in = o.get_component<ZoomButton>();
  const float h = Gui::screen_size().y;
  // The button's position counts y from the top of the screen and touches count it from the
  // bottom, hence the flip by the screen height. Press and release get a frame each so that the
  // button sees both.
  auto tap = [&](Vec2 down_at, Vec2 up_at) {
    input().touch_down(3, {down_at.x, h - down_at.y});
    w.step();
    input().touch_up(3, {up_at.x, h - up_at.y});
    w.step();
  };
  tap({120, 120}, {400, 400});
  EXPECT_EQ(mission_state().zoom_index, 0) << "a touch that ends elsewhere only lights the button";
  EXPECT_TRUE(in->showing_active());
  // Four taps for three steps: the index stops at 3, the top, where the slider reads 3 / 3 = 1.
  for (int i = 0; i < 4; ++i) tap({120, 120}, {121, 121});
  EXPECT_EQ(mission_state().zoom_index, 3);
  EXPECT_FLOAT_EQ(o.find_child("slider")->get_component<Slider>()->value, 1.0f);
  // The same button is turned into a zoom-out one and its action is called directly. Five calls
  // from index 3 must stop at 0 and not go negative.
  in->button_type = ZoomButtonType::ZoomOut;
  for (int i = 0; i < 5; ++i) in->button_pressed_action();
  EXPECT_EQ(mission_state().zoom_index, 0);
}

// Both buttons are on screen and share one slider, so every key press reaches the pair and only
// the button of the matching kind may act on it.
TEST_F(WeaponAnimationTest, PlusAndMinusStepTheZoomLikeTheButtonsWhileTheyAreShown) {
  json slider = {{"name", "slider"},
                 {"components", {{{"type", "RectTransform"}}, {{"type", "Slider"}}}}};
  auto button = [&](const char* name, ZoomButtonType type) {
    return json{{"name", name},
                {"components",
                 {{{"type", "ZoomInOut"},
                   {"btnType", static_cast<int32_t>(type)},
                   {"zoom_slider", "panel/slider"}}}}};
  };
  const json doc = {{"objects",
                     {{{"name", "panel"},
                       {"children",
                        {slider, button("in", ZoomButtonType::ZoomIn),
                         button("out", ZoomButtonType::ZoomOut)}}}}}};
  SceneBuild built = w.load_scene_json(doc.dump());
  ASSERT_TRUE(built.ok()) << built.error->text();
  GameObject& panel = *built.roots.at(0);
  // A frame with the key down and one with it up make exactly one press, and let the same key
  // count again next time.
  auto key = [&](Key k) {
    input().key_down(k);
    w.step();
    input().key_up(k);
    w.step();
  };
  // Held by reference, so the later checks see the current index and not a copy from before the
  // presses.
  const int32_t& index = mission_state().zoom_index;
  for (int i = 0; i < 4; ++i) key(Key::Plus);
  EXPECT_EQ(index, 3) << "the top step holds";
  EXPECT_FLOAT_EQ(panel.find_child("slider")->get_component<Slider>()->value, 1.0f);
  key(Key::Minus);
  EXPECT_EQ(index, 2) << "one step for one press, from the zoom-out button only";
  // Index 2 of a top step of 3 puts the slider at two thirds.
  EXPECT_NEAR(panel.find_child("slider")->get_component<Slider>()->value, 2.0f / 3.0f, 1e-6f);
  // Hiding the parent takes both buttons out of play, so the same Minus that worked a moment ago
  // must now leave the index at 2.
  panel.set_active(false);  // the zoom panel is hidden outside the zoomed view
  key(Key::Minus);
  EXPECT_EQ(index, 2);
}

}  // namespace
}  // namespace corvane::game::testing
