// Controls: button bindings, interactable, sliders and toggles reporting real changes only,
// selection, hold-to-fire, and touches staying visible to game code.
#include "ui_fixture.h"

namespace corvane::testing {
namespace {

using Calls = std::vector<std::string>;

// Drives UI controls with simulated touches and checks what their bindings report. The fixture
// puts one button at the centre of the screen. Each test binds operations of a shared receiver,
// feeds touches through the input helper and steps the world, which is when the input is acted on;
// the receiver's recorded calls then show which bindings ran, in what order and with what
// argument. SliderTest adds a slider to the same scene. Recorded calls pile up until cleared, so
// tests that reuse the receiver clear it or count the running total.
class Controls : public UiTest {
 protected:
  GameObject& root = canvas("hud");
  Button& fire = button(root, "fire", {0, 0}, {100, 50});  // screen (590, 335)-(690, 385)
  const Vec2 inside{640, 360};
  const Vec2 outside{100, 100};
};

TEST_F(Controls, ClickBindingsReachTheirOperationsWithAndWithoutArgument) {
  fire.on_click = {bind(receiver_obj, "hit"), bind(receiver_obj, "take_int", 3)};
  tw.step();
  tap(inside);
  EXPECT_EQ(receiver.calls, (Calls{"hit", "int 3"}));
}

// Both ends of the touch decide: a press that slides off, or a release that slides on, gives no
// click.
TEST_F(Controls, AClickNeedsPressAndReleaseOnTheButton) {
  fire.on_click = {bind(receiver_obj, "hit")};
  struct Case {
    Vec2 press, release;
    size_t clicks;
  };
  // The button spans x 590 to 690 with the right edge left out, so a release at 689 clicks and one
  // at 690 does not.
  const Case cases[] = {{inside, inside, 1},
                        {inside, outside, 0},
                        {outside, inside, 0},
                        {inside, {689, 384}, 1},
                        {inside, {690, 360}, 0}};
  tw.step();
  for (const Case& c : cases) {
    receiver.calls.clear();
    drag_tap(c.press, c.release);
    EXPECT_EQ(receiver.calls.size(), c.clicks) << c.release.x << "," << c.release.y;
  }
}

// Press and release go into separate steps, so the test can tell that the press alone runs nothing
// and that a single step after the release is enough.
TEST_F(Controls, ClickArrivesInTheFrameOfTheRelease) {
  fire.on_click = {bind(receiver_obj, "hit")};
  tw.step();
  in.touch_down(1, inside);
  tw.step();
  EXPECT_TRUE(receiver.calls.empty());
  in.touch_up(1, inside);
  tw.step();
  EXPECT_EQ(receiver.calls.size(), 1u);
}

TEST_F(Controls, NonInteractableDisabledOrInactiveButtonsIgnoreClicks) {
  fire.on_click = {bind(receiver_obj, "hit")};
  struct Case {
    const char* what;
    void (*set)(Button&, bool);
  };
  const Case cases[] = {
      {"interactable", [](Button& b, bool on) { b.interactable = on; }},
      {"enabled", [](Button& b, bool on) { b.set_enabled(on); }},
  };
  tw.step();
  // Each switch is turned off, tried and turned back on, so the cases stay independent. click()
  // called from code must refuse as well, which shows the check is not limited to touch input.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.set(fire, false);
    tap(inside);
    EXPECT_TRUE(receiver.calls.empty());
    EXPECT_FALSE(fire.click());
    c.set(fire, true);
  }
  fire.game_object().set_active(false);
  tap(inside);
  EXPECT_TRUE(receiver.calls.empty());
  fire.game_object().set_active(true);
  // Exactly one call after reactivation also proves that the taps ignored earlier were dropped and
  // not kept for later.
  tap(inside);
  EXPECT_EQ(receiver.calls.size(), 1u);
}

TEST_F(Controls, NonInteractableButtonDrawsInItsDisabledColour) {
  fire.interactable = false;
  const DrawList& list = ui.build_draw_list();
  ASSERT_EQ(list.rects().size(), 1u);
  EXPECT_EQ(list.rects()[0].color, fire.disabled_color);
}

// Gives the click list an operation that destroys the object it sits on. It records nothing
// itself, so only the bindings after it show up in the receiver.
struct Closer : Component {
  CORVANE_COMPONENT(Closer)
 public:
  static void describe(ComponentDescriber<Closer>& d) { d.op<&Closer::close>("close"); }
  void close() { world().destroy(game_object()); }
};

// The first binding destroys the button while its own click list is still running. The list must
// therefore survive the loss of its owner, and "hit" must still arrive.
TEST_F(Controls, ClickThatDestroysItsPanelStillRunsTheRestOfTheBindings) {
  fire.game_object().add_component<Closer>();
  fire.on_click = {bind(fire.game_object(), "close"), bind(receiver_obj, "hit")};
  tw.step();
  tap(inside);
  EXPECT_EQ(receiver.calls, (Calls{"hit"}));
}

TEST_F(Controls, PressSelectsTheControlAndAPressElsewhereClearsIt) {
  tw.step();
  in.touch_down(1, inside);
  tw.step();
  // Selection happens on the press, before any release, and the release leaves it in place.
  EXPECT_EQ(EventSystem::current_selected().get(), &fire.game_object());
  in.touch_up(1, inside);
  tw.step();
  EXPECT_EQ(EventSystem::current_selected().get(), &fire.game_object());
  tap(outside);
  EXPECT_EQ(EventSystem::current_selected().get(), nullptr);
  // A selection made from code is visible at once, with no step in between.
  EventSystem::set_selected(Ref<GameObject>(&receiver_obj));
  EXPECT_EQ(EventSystem::current_selected().get(), &receiver_obj);
}

TEST_F(Controls, IsPressedHoldsWhileAnyFingerHolds) {
  // Centred 300 to the right of the first button, this one spans x 890 to 990, so neither finger
  // in the test ever touches it.
  Button& other = button(root, "other", {300, 0}, {100, 50});
  tw.step();
  in.touch_down(2, inside);
  tw.step();
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_TRUE(EventSystem::is_pressed(fire.game_object()));
    EXPECT_FALSE(EventSystem::is_pressed(other.game_object()));
    tw.step();
  }
  in.touch_move(2, outside);  // sliding off keeps the hold
  in.touch_down(5, outside);  // another finger elsewhere changes nothing
  tw.step();
  EXPECT_TRUE(EventSystem::is_pressed(fire.game_object()));
  // No step runs between the change and the check, so is_pressed() must look at interactable when
  // asked and not at a state stored per frame.
  fire.interactable = false;
  EXPECT_FALSE(EventSystem::is_pressed(fire.game_object()));
  fire.interactable = true;
  // Finger 5 is still down here, so the hold must end with the finger that began it and not wait
  // for the last touch.
  in.touch_up(2, outside);
  tw.step();
  EXPECT_FALSE(EventSystem::is_pressed(fire.game_object()));
}

TEST_F(Controls, TouchesOnUiStayVisibleToGameCode) {
  tw.step();
  in.touch_down(1, inside);
  in.touch_down(2, outside);
  tw.step();
  // Both touches must be reported, including the one the button takes; whether a finger is over
  // the UI is a separate question that game code asks by finger id.
  ASSERT_EQ(Input::touch_count(), 2);
  EXPECT_EQ(Input::get_touch(0).finger_id, 1);
  EXPECT_EQ(Input::get_touch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(EventSystem::is_pointer_over_ui(1));
  EXPECT_FALSE(EventSystem::is_pointer_over_ui(2));
  EXPECT_FALSE(EventSystem::is_pointer_over_ui(7));  // no such finger
  in.mouse_move(inside);
  tw.step();
  // The id -1 stands for the mouse pointer.
  EXPECT_TRUE(EventSystem::is_pointer_over_ui(-1));
}

// ---- slider -----------------------------------------------------------------------------------

class SliderTest : public Controls {
 protected:
  Slider& slider = *element(root, "volume", {0, -100}, {200, 20}).add_component<Slider>();
  void SetUp() override {
    slider.game_object().add_component<Image>();
    // The first binding has no argument and receives the slider's value; the second carries a
    // fixed 9, which must win over that value.
    slider.on_value_changed = {bind(receiver_obj, "take_float"), bind(receiver_obj, "take_int", 9)};
    // Starting at 0.5 without notifying keeps the receiver empty, so the tests see only the
    // changes they make.
    slider.set_value_without_notify(0.5f);
  }
};

TEST_F(SliderTest, FiresOnlyOnARealChangeAndPassesTheNewValue) {
  struct Case {
    bool whole;
    float set;
    float expect;
    Calls calls;
  };
  // The cases are one sequence, each starting from the value the last one left. 7.0 clamps to 1.0
  // and reports; 3.0 clamps to 1.0 again and stays silent; 0.4 then rounds to 0 and reports,
  // because the value was 1. Reordering the rows changes the expected calls.
  const Case cases[] = {
      {false, 0.5f, 0.5f, {}},
      {false, 0.75f, 0.75f, {"float 0.750000", "int 9"}},
      {false, 0.75f, 0.75f, {}},
      {false, 7.0f, 1.0f, {"float 1.000000", "int 9"}},  // clamped
      {false, 3.0f, 1.0f, {}},                           // clamps to the same value
      {true, 0.4f, 0.0f, {"float 0.000000", "int 9"}},   // rounded
      {true, 0.2f, 0.0f, {}},
  };
  for (const Case& c : cases) {
    receiver.calls.clear();
    slider.whole_numbers = c.whole;
    slider.set_value(c.set);
    EXPECT_EQ(slider.value, c.expect);
    EXPECT_EQ(receiver.calls, c.calls) << c.set;
  }
}

TEST_F(SliderTest, DragFollowsThePointerAndMovesFillAndHandle) {
  GameObject& fill = element(slider.game_object(), "fill", {}, {});
  GameObject& handle = element(slider.game_object(), "handle", {}, {10, 10});
  slider.fill_rect = Ref<GameObject>(&fill);
  slider.handle_rect = Ref<GameObject>(&handle);
  tw.step();
  // The slider spans x 540..740.
  in.touch_down(1, {590, 260});
  tw.step();
  // The pointer is 50 into a width of 200, hence 0.25; at x 700 it is 160 in, hence 0.8.
  EXPECT_FLOAT_EQ(slider.value, 0.25f);
  in.touch_move(1, {700, 270});
  tw.step();
  EXPECT_FLOAT_EQ(slider.value, 0.8f);
  EXPECT_FLOAT_EQ(fill.get_component<RectTransform>()->anchor_max.x, 0.8f);
  EXPECT_FLOAT_EQ(handle.get_component<RectTransform>()->anchor_min.x, 0.8f);
  // Two changes, each running two bindings, make four calls.
  EXPECT_EQ(receiver.calls.size(), 4u);
  in.touch_move(1, {900, 270});  // past the end: clamped
  tw.step();
  EXPECT_FLOAT_EQ(slider.value, 1.0f);
  in.touch_up(1, {900, 270});
  tw.step();
  receiver.calls.clear();
  in.touch_down(1, {740, 260});  // presses exactly at the current value: no change
  tw.step();
  EXPECT_TRUE(receiver.calls.empty());
}

// ---- toggle -----------------------------------------------------------------------------------

TEST_F(Controls, ToggleFlipsOnClickAndReportsRealChanges) {
  // The box is centred at (640, 560), 200 above the middle of the screen, which is where the taps
  // land.
  GameObject& box = element(root, "music", {0, 200}, {40, 40});
  box.add_component<Image>();
  Toggle& toggle = *box.add_component<Toggle>();
  GameObject& check = element(box, "check", {}, {30, 30});
  check.add_component<Image>()->color = Color::green();
  toggle.graphic = Ref<GameObject>(&check);
  toggle.on_value_changed = {bind(receiver_obj, "take_bool")};
  tw.step();

  tap({640, 560});
  // Nothing has set the toggle before, so it starts on and the first tap turns it off.
  EXPECT_FALSE(toggle.is_on);
  EXPECT_EQ(receiver.calls, (Calls{"bool false"}));
  toggle.set_is_on(false);
  // Setting the state it already has must add no call.
  EXPECT_EQ(receiver.calls.size(), 1u);
  // The check mark is not painted while off.
  auto greens = [&] {
    // Green is used by the check mark alone in this scene, so the number of green rectangles tells
    // whether it is painted.
    int n = 0;
    for (const auto& r : ui.build_draw_list().rects()) n += r.color == Color::green();
    return n;
  };
  tw.step();
  EXPECT_EQ(greens(), 0);
  tap({640, 560});
  EXPECT_TRUE(toggle.is_on);
  EXPECT_EQ(receiver.calls, (Calls{"bool false", "bool true"}));
  EXPECT_EQ(greens(), 1);
}

}  // namespace
}  // namespace corvane::testing
