/*
 * Feeds raw touches, mouse, keys and controller buttons into the input system and checks how
 * firing, scoping and the weapon HUD respond. A held fire button makes one request per frame,
 * logged as "wuchu", and the gun decides how many of those become shots. Key caps follow the kind
 * of device last used and the current bindings, the clip panel lights markers for the rounds
 * reported to it, and the stat bars show stored upgrade levels. Many checks count log lines or
 * frames, so the number of steps is part of each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/services/services.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/core/game_state.h"
#include "game/weapons/clip_display.h"
#include "game/weapons/gun.h"
#include "game/weapons/key_cap.h"
#include "game/weapons/weapon_stat_bar.h"
#include "weapons_fixture.h"

namespace corvane::game::testing {
namespace {

// Well inside the button, which covers 200 by 200 from the canvas corner.
constexpr Vec2 kOnFireButton{100, 100};

class FireInputTest : public WeaponsFixture {
 protected:
  // The HUD canvas with the hold-to-fire button over (0,0)-(200,200).
  void fire_button() {
    spawn({{"name", "canvas"},
           {"components", {{{"type", "Canvas"}}}},
           {"children",
            {{{"name", "fire"},
              {"components",
               {{{"type", "RectTransform"},
                 {"anchor_min", {0, 0}},
                 {"anchor_max", {0, 0}},
                 {"pivot", {0, 0}},
                 {"size_delta", {200, 200}}},
                {{"type", "Image"}},
                {{"type", "Button"}},
                {{"type", "continous_clicked"}}}}}}}});
  }
  // The selected weapon and the Shoot clip are put in place before the spawn, so they are there
  // when the components look for them. The returned reference points into the child named gun and
  // is valid only while the player exists.
  Gun& player() {
    Prefs::set_int("weapon_sel_1", 0);
    w.content().add_json("animation_clip", "Shoot", {{"length", 0.1}, {"pose", "fire"}});
    GameObject& p =
        spawn({{"name", "player"},
               {"tag", "Player"},
               {"components", {{{"type", "GunHanddle"}}, {{"type", "FPSInputController"}}}},
               {"children",
                {{{"name", "gun"},
                  {"components",
                   {{{"type", "Animation"}, {"clips", {"Shoot"}}},
                    {{"type", "Gun"}, {"SemiAuto", true}}}}}}}});
    return *p.find_child("gun")->get_component<Gun>();
  }
};

// Requests and shots are counted separately because the gun limits its own rate: sixty frames of
// holding give sixty requests but only five shots. Nothing stands in front of the gun, so the
// shots are counted as misses.
TEST_F(FireInputTest, SixtyHeldFramesMakeSixtyRequestsAndFiveShots) {
  spawn({{"name", "bridge"}, {"components", {{{"type", "Constant"}, {"isTest", false}}}}});
  camera();
  fire_button();
  Gun& gun = player();
  w.run_for(0.5f);
  input().touch_down(0, kOnFireButton);
  w.step(60);
  input().touch_up(0, kOnFireButton);
  // These extra frames after the release would push the count past 60 if the button were still
  // held.
  w.step(10);
  EXPECT_EQ(w.log().count("wuchu"), 60u);
  EXPECT_EQ(gun.shots_missed(), 5);
}

// A captured mouse: the left button holds the fire button, the right one holds the scope (or
// toggles it with the setting); with the pointer free neither does anything.
TEST_F(FireInputTest, CapturedMouseFiresAndScopes) {
  spawn({{"name", "bridge"}, {"components", {{{"type", "Constant"}, {"isTest", false}}}}});
  camera();
  fire_button();
  player();
  w.run_for(0.5f);
  InputSystem& in = input();
  // Feeds one change of a button and runs one frame, so a press has already been held for a frame
  // when this returns. The position is outside the fire button.
  auto click = [&](int button, bool down) {
    in.mouse_button(button, down, {640, 360});
    w.step();
  };
  click(0, true);
  w.step(9);
  click(0, false);
  click(1, true);
  EXPECT_FALSE(mission_state().zooming);
  EXPECT_EQ(w.log().count("wuchu"), 0u) << "a free pointer's click is a touch, off the button";

  click(1, false);

  in.set_pointer_captured(true);
  click(1, true);
  EXPECT_TRUE(mission_state().zooming);
  click(1, false);
  EXPECT_FALSE(mission_state().zooming);
  // In toggle mode only the press matters: the first press and release leave the scope on, the
  // second pair turns it off.
  process_state().scope_toggle = true;
  click(1, true);
  click(1, false);
  EXPECT_TRUE(mission_state().zooming);
  click(1, true);
  click(1, false);
  EXPECT_FALSE(mission_state().zooming);

  w.log().clear();
  click(0, true);
  w.step(9);
  click(0, false);
  // The press runs one frame and step(9) nine more, which makes ten requests; the frame of the
  // release adds none.
  EXPECT_EQ(w.log().count("wuchu"), 10u);
  // A captured mouse fires without being turned into a touch.
  EXPECT_TRUE(in.frame_touches().empty());
}

// A key cap shows on a desktop and hides on a touch platform, where there are no keys to name.
TEST_F(FireInputTest, KeyCapsShowOnlyOnADesktop) {
  GameObject& desktop = spawn({{"name", "cap"}, {"components", {{{"type", "key_cap"}}}}});
  EXPECT_TRUE(desktop.active_self());
  Services android(ServicesConfig{PlatformId::Android, true});
  AppServices::use(&android);
  GameObject& touch = spawn({{"name", "cap2"}, {"components", {{{"type", "key_cap"}}}}});
  EXPECT_FALSE(touch.active_self());
  // The Android services are a local of this test, so they must be let go before it ends.
  AppServices::reset();
}

// On a desktop the caps follow the last input: a touch hides them, the next key, click, mouse
// motion or controller button brings them back; mouse hover alone changes nothing.
TEST_F(FireInputTest, KeyCapsHideAfterATouchAndReturnWithTheNextDesktopInput) {
  GameObject& cap = spawn({{"name", "cap"}, {"components", {{{"type", "key_cap"}}}}});
  UiSystem& ui = w->system<UiSystem>();
  // The steps run in order on one cap and build on each other: hover expects a hidden cap only
  // because the touch before it hid the cap.
  struct Step {
    const char* what;
    void (*feed)(InputSystem&);
    bool shown;
  };
  const Step steps[] = {
      {"nothing yet", [](InputSystem&) {}, true},
      {"touch",
       [](InputSystem& s) {
         s.touch_down(3, {500, 500});
       },
       false},
      {"touch ends",
       [](InputSystem& s) {
         // Lifting the finger is still touch input, so the caps must not come back here.
         s.touch_up(3, {500, 500});
       },
       false},
      {"hover",
       [](InputSystem& s) {
         s.mouse_move({10, 10});
       },
       false},
      {"key", [](InputSystem& s) { s.key_down(Key::R); }, true},
      {"touch again",
       [](InputSystem& s) {
         s.touch_down(4, {500, 500});
       },
       false},
      {"mouse motion",
       [](InputSystem& s) {
         s.mouse_motion({3, 0});
       },
       true},
      {"touch once more",
       [](InputSystem& s) {
         // One touch ends and another begins before the same frame, and the cap still has to hide.
         s.touch_up(4, {500, 500});
         s.touch_down(5, {1, 1});
       },
       false},
      {"pad", [](InputSystem& s) { s.pad_button(PadButton::A, true); }, true},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    st.feed(input());
    w.step(2);
    EXPECT_EQ(cap.get_component<KeyCap>()->shown(), st.shown);
    EXPECT_EQ(ui.painted(cap), st.shown);
    // A hidden cap is only left unpainted. Its object stays active, so the component keeps running
    // and can show itself again.
    EXPECT_TRUE(cap.active_self());
  }
}

// A cap names what its action is bound to now, widening for a longer name.
TEST_F(FireInputTest, KeyCapsNameTheBoundKey) {
  GameObject& cap = spawn(
      {{"name", "cap"},
       {"components",
        {{{"type", "RectTransform"}, {"size_delta", {28, 28}}},
         {{"type", "key_cap"}, {"action", "reload"}}}},
       {"children",
        {{{"name", "label"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}}}}});
  const Text& label = *cap.find_child("label")->get_component<Text>();
  const RectTransform& rect = *cap.get_component<RectTransform>();
  struct Case {
    const char* bound;
    const char* text;
    float min_width, max_width;
  };
  // The rows share one binding and run in order, so a refused row must keep the label and width of
  // the row before it. The widths grow by 12 for each letter after the first: 28 for "R", 28 + 24
  // = 52 for "MMB" and 28 + 48 = 76 for "Enter".
  const Case cases[] = {{"R", "R", 28, 28},          {"MouseMiddle", "MMB", 52, 52},
                        {"Escape", "MMB", 52, 52},  // refused (the pause keeps it): no change
                        {"Return", "Enter", 76, 76}, {"Plus", "Enter", 76, 76},  // zoom has Plus
                        {"G", "G", 28, 28}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bound);
    (void)process_state().bindings.bind_desktop(Action::Reload,
                                                *desktop_control_from_name(c.bound));
    w.step(1);
    EXPECT_EQ(label.text, c.text);
    EXPECT_GE(rect.size_delta.x, c.min_width);
    EXPECT_LE(rect.size_delta.x, std::max(c.max_width, 28.0f));
  }
  // The bindings live in process-wide state, so they go back to their defaults before the next
  // check.
  process_state().bindings.reset();
  w.log().clear();
  spawn({{"name", "odd"}, {"components", {{{"type", "key_cap"}, {"action", "dance"}}}}});
  EXPECT_EQ(w.log().count("key_cap on odd: unknown action \"dance\"; its label stays as authored"),
            1u);
}

// The missing player is reported once at the start, while the missing controller is reported in
// every frame the button is held: three frames, three lines.
TEST_F(FireInputTest, FireButtonWithoutAPlayerSaysSo) {
  fire_button();
  w.step(1);
  EXPECT_EQ(w.log().count("Player object is not found"), 1u);
  input().touch_down(0, kOnFireButton);
  w.step(3);
  EXPECT_EQ(w.log().count("FPSInputController is not found on player"), 3u);
}

struct ClipCase {
  int start_level;
  int reported;
  std::vector<bool> shown;  // markers 1..4
  // True when the reported count is below the previous one, meaning that a round was fired.
  bool spent_round_shown;
};

class ClipMarkers : public FireInputTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ClipMarkers, LightsOneMarkerPerReadyRound) {
  const ClipCase c = GetParam();
  Prefs::set_int("weapon_1_clipsize", c.start_level);
  // Copies the level stored just above into the loadout, so the order of these two lines matters.
  // The panel takes its starting count from there.
  WeaponLoadout::instance()->carry_levels_of(1);
  json markers = json::array();
  json refs = json::array();
  // Five entries are made but only 1 to 4 stand for rounds. Entry 0 is the only one that starts
  // active, which lets the test see that it is left alone.
  for (int i = 0; i < 5; ++i) {
    markers.push_back({{"name", "m" + std::to_string(i)}, {"active", i == 0}});
    refs.push_back("m" + std::to_string(i));
  }
  markers.push_back({{"name", "spent"}, {"active", false}});
  GameObject& panel =
      spawn({{"name", "clip_panel"},
             {"components",
              {{{"type", "clip_size_manager"}, {"bullets", refs}, {"fired_bullet_anim", "spent"}}}},
             {"children", markers}});
  w.step(1);
  // The starting level serves as the previous count, so the very first report can already be
  // recognised as a shot.
  EXPECT_EQ(panel.get_component<ClipDisplay>()->last_time_bullets(), c.start_level);
  w->send(panel, "set_bullet_active"_n, Value(int32_t{c.reported}));
  for (int i = 1; i <= 4; ++i)
    EXPECT_EQ(panel.find_child("m" + std::to_string(i))->active_self(), c.shown[i - 1]) << i;
  EXPECT_TRUE(panel.find_child("m0")->active_self());  // entry 0 is never touched
  EXPECT_EQ(panel.find_child("spent")->active_self(), c.spent_round_shown);
}

// Going from 1 to 2 rounds lights two markers and shows no spent round, while 3 to 2 lights the
// same two and does show it. A report of 9 lights all four markers and goes no further.
INSTANTIATE_TEST_SUITE_P(
    Counts, ClipMarkers,
    ::testing::Values(ClipCase{1, 2, {true, true, false, false}, false},
                      ClipCase{1, 9, {true, true, true, true}, false},  // more than the markers
                      ClipCase{3, 2, {true, true, false, false}, true},
                      ClipCase{3, 0, {false, false, false, false}, true}),
    [](const auto& test_case) {
      // The two numbers make each test name unique, such as from_3_report_0.
      return "from_" + std::to_string(test_case.param.start_level) + "_report_" +
             std::to_string(test_case.param.reported);
    });

struct BarCase {
  const char* stat;
  int stored;  // < 0: never stored
  int level;
};

class StatBar : public FireInputTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(StatBar, ShowsTheStoredLevelAndCarriesItIntoTheWeaponData) {
  const BarCase c = GetParam();
  // The bar has to build the same key from its weapon number and stat, for example
  // weapon_2_clipsize.
  const std::string key = std::string("weapon_2_") + c.stat;
  if (c.stored >= 0) Prefs::set_int(key, c.stored);
  GameObject& bar = spawn({{"name", "bar"},
                           {"components",
                            {{{"type", "Image"}},
                             {{"type", "bar_fill"},
                              {"inventory_name", c.stat},
                              {"weapon_number", 2},
                              {"bar_image", "."}}}}});
  EXPECT_EQ(bar.get_component<WeaponStatBar>()->weapon_name, key);
  // A level that was never stored becomes 1 and is written back, so the fallback of -1 must not
  // appear.
  EXPECT_EQ(Prefs::get_int(key, -1), c.level);
  // Each level fills a quarter of the bar, so level 3 gives 0.75.
  EXPECT_FLOAT_EQ(bar.get_component<Image>()->fill_amount, 0.25f * static_cast<float>(c.level));
  EXPECT_EQ(WeaponLoadout::instance()->clip_size_level(), c.level);
}

INSTANTIATE_TEST_SUITE_P(Keys, StatBar,
                         ::testing::Values(BarCase{"clipsize", -1, 1}, BarCase{"damage", 3, 3},
                                           BarCase{"stability", 2, 2}));

}  // namespace
}  // namespace corvane::game::testing
