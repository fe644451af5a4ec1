// Bindings: the defaults are the game's controls; a rebinding refuses a clash with a message
// naming the other action; choices persist by name and a bad stored value keeps the default
// with one log line; the game reads an action through whatever it is bound to.
#include "game/core/control_bindings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/input/input_system.h"
#include "engine/store/store.h"
#include "game/core/prefs.h"
#include "support/test_world.h"

namespace corvane::game {
namespace {

// These tests drive the table that maps game actions to desktop controls and pad buttons, from its
// defaults through rebinding and storage to reading live input. Bind calls return an empty string
// on success or a message on refusal, and the tests compare that text exactly. Saving and loading
// go through `Prefs`, which the fixture points at an in-memory store for the length of a test. The
// last test feeds raw input to a world and reads it back through the bindings.
class Bindings : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so each starts with an empty store.
  std::unique_ptr<Store> store = Store::open_in_memory();
  void SetUp() override { Prefs::use(store.get()); }
  // `Prefs` was given a raw pointer, so it is detached here, before the fixture's store is
  // destroyed.
  void TearDown() override { Prefs::use(nullptr); }
  // The name must be a known control, since the result is dereferenced unchecked. The rebinding
  // table looks its names up itself because it includes an unknown one.
  static DesktopControl named(const char* name) { return *desktop_control_from_name(name); }
};

TEST_F(Bindings, DefaultsAreTheGamesControls) {
  struct Case {
    Action action;
    const char* desktop;
    const char* pad;  // "" for none
  };
  const Case cases[] = {{Action::Fire, "MouseLeft", "RightTrigger"},
                        {Action::Scope, "MouseRight", "LeftTrigger"},
                        {Action::ZoomIn, "Plus", "DpadUp"},
                        {Action::ZoomOut, "Minus", "DpadDown"},
                        {Action::Reload, "R", "X"},
                        {Action::Weapon1, "1", ""},
                        {Action::Weapon6, "6", ""},
                        {Action::NextWeapon, "Mouse5", "RightShoulder"},
                        {Action::LastWeapon, "Q", "LeftShoulder"},
                        {Action::AirStrike, "E", "B"},
                        {Action::MedKit, "H", "Y"},
                        {Action::Pause, "Escape", "Start"}};
  const ControlBindings b;
  for (const Case& c : cases) {
    SCOPED_TRACE(action_name(c.action));
    EXPECT_EQ(desktop_control_name(b.desktop(c.action)), c.desktop);
    const std::optional<PadButton> pad = b.pad(c.action);
    EXPECT_EQ(pad ? std::string(pad_button_name(*pad)) : "", c.pad);
  }
  // Every action has a key or button of its own.
  for (int i = 0; i < kActionCount; ++i)
    for (int j = i + 1; j < kActionCount; ++j)
      EXPECT_NE(b.desktop(static_cast<Action>(i)), b.desktop(static_cast<Action>(j)))
          << action_name(static_cast<Action>(i)) << " " << action_name(static_cast<Action>(j));
}

TEST_F(Bindings, ARebindingThatClashesIsRefusedWithTheOtherActionNamed) {
  struct Step {
    Action action;
    const char* control;
    const char* error;  // "" when it binds
  };
  // The steps run in order on one set of bindings, so each depends on those before it. Med kit is
  // refused F only because the first step gave F to fire, and scope is refused the middle button
  // because reload has just taken it.
  const Step steps[] = {
      {Action::Fire, "F", ""},
      {Action::Reload, "MouseMiddle", ""},
      {Action::MedKit, "F", "F is already bound to fire"},
      {Action::Scope, "MouseMiddle", "MouseMiddle is already bound to reload"},
      {Action::AirStrike, "Escape", "Escape is kept for the pause"},
      {Action::Pause, "P", ""},  // not a key of the game: unknown names never get this far
      {Action::Fire, "F", ""},   // its own key again
      {Action::Fire, "MouseLeft", ""},
  };
  ControlBindings b;
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(action_name(s.action)) + " " + s.control);
    const auto control = desktop_control_from_name(s.control);
    if (!control) {
      // Only "P" may be unknown; a misspelt name elsewhere in the table fails here rather than
      // being skipped unnoticed.
      EXPECT_EQ(std::string(s.control), "P");
      continue;
    }
    // Kept so that a refused binding can be shown to leave the action on its old control.
    const DesktopControl before = b.desktop(s.action);
    EXPECT_EQ(b.bind_desktop(s.action, *control), s.error);
    EXPECT_EQ(b.desktop(s.action), std::string(s.error).empty() ? *control : before);
  }
  EXPECT_EQ(b.desktop(Action::Reload), named("MouseMiddle"));
  EXPECT_EQ(b.bind_pad(Action::Reload, PadButton::A), "");
  EXPECT_EQ(b.bind_pad(Action::Fire, PadButton::A), "A is already bound to reload");
  EXPECT_EQ(b.bind_pad(Action::Fire, PadButton::Start), "Start is kept for the pause");
  // Reload sits on the middle button by now, so R is free, and the refusal comes from the pause's
  // own rule rather than from a clash.
  EXPECT_EQ(b.bind_desktop(Action::Pause, named("R")), "the pause stays on Escape");
  b.reset();
  EXPECT_EQ(b.desktop(Action::Reload), named("R"));
  EXPECT_EQ(b.pad(Action::Reload), PadButton::X);
}

TEST_F(Bindings, ChoicesPersistByNameAndResetClearsThem) {
  ControlBindings b;
  ASSERT_EQ(b.bind_desktop(Action::Fire, named("F")), "");
  ASSERT_EQ(b.bind_desktop(Action::Reload, named("MouseMiddle")), "");
  ASSERT_EQ(b.bind_pad(Action::MedKit, PadButton::A), "");
  b.save();
  EXPECT_EQ(store->get_string("bind_fire"), "F");
  EXPECT_EQ(store->get_string("bind_reload"), "MouseMiddle");
  EXPECT_EQ(store->get_string("pad_bind_med_kit"), "A");
  EXPECT_FALSE(store->has_key("bind_scope"));  // defaults are not stored

  // A swap is two choices, each clashing with the other's default; both hold.
  ASSERT_EQ(b.bind_desktop(Action::AirStrike, DesktopControl{}), "");
  // E is free only because the line above left the air strike with an empty control. Swapping
  // directly would be refused at the first bind, so a swap takes three: empty one, move the other,
  // then fill the first with H, which med kit has just given up.
  ASSERT_EQ(b.bind_desktop(Action::MedKit, named("E")), "");
  ASSERT_EQ(b.bind_desktop(Action::AirStrike, named("H")), "");
  b.save();

  ControlBindings later;  // the next launch
  // Loading starts from the defaults, where E belongs to the air strike and H to med kit. Checking
  // each stored choice against the other's default would reject this valid swap.
  later.load();
  EXPECT_EQ(later.desktop(Action::Fire), named("F"));
  EXPECT_EQ(later.desktop(Action::Reload), named("MouseMiddle"));
  EXPECT_EQ(later.pad(Action::MedKit), PadButton::A);
  EXPECT_EQ(later.desktop(Action::Scope), named("MouseRight"));
  EXPECT_EQ(later.desktop(Action::MedKit), named("E"));
  EXPECT_EQ(later.desktop(Action::AirStrike), named("H"));

  later.reset();
  // Saving after a reset has to leave no old keys behind, or the next load would bring back F for
  // fire.
  later.save();
  EXPECT_FALSE(store->has_key("bind_fire"));
  EXPECT_FALSE(store->has_key("pad_bind_med_kit"));
}

TEST_F(Bindings, ABadStoredValueKeepsTheDefaultWithOneLogLine) {
  struct Case {
    const char* what;
    void (*store)(Store&);
    Action action;
    const char* kept;
  };
  // The lambdas capture nothing, so they convert to the plain function pointers of `Case`. In the
  // clash case reload has no stored choice and still owns R by default, which is why med kit must
  // fall back to H, unlike in the swap above.
  const Case cases[] = {
      {"unknown name", [](Store& s) { s.set_string("bind_fire", "Hyper"); }, Action::Fire,
       "MouseLeft"},
      {"not a string", [](Store& s) { s.set_int("bind_reload", 3); }, Action::Reload, "R"},
      {"a clash", [](Store& s) { s.set_string("bind_med_kit", "R"); }, Action::MedKit, "H"},
      {"escape taken", [](Store& s) { s.set_string("bind_scope", "escape"); }, Action::Scope,
       "MouseRight"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A bad value left from the previous case would add a second log line and break the count of
    // one.
    store->delete_all();
    c.store(*store);
    // Created after the bad value is written and before the load, so the lines counted are those
    // of the load.
    LogCapture log;
    ControlBindings b;
    b.load();
    EXPECT_EQ(desktop_control_name(b.desktop(c.action)), c.kept);
    ASSERT_EQ(log.lines().size(), 1u);
    // The line has to name the stored key, so that a reader of the log can tell which setting was
    // ignored.
    EXPECT_NE(log.lines()[0].find(desktop_binding_key(c.action)), std::string::npos)
        << log.lines()[0];
  }
  store->delete_all();
  store->set_string("pad_bind_fire", "Z");
  LogCapture log;
  ControlBindings b;
  b.load();
  EXPECT_EQ(b.pad(Action::Fire), PadButton::RightTrigger);
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(Bindings, AnActionReadsWhateverItIsBoundTo) {
  testing::TestWorld w;
  InputSystem& in = w->system<InputSystem>();
  ControlBindings b;
  ASSERT_EQ(b.bind_desktop(Action::Fire, named("F")), "");
  ASSERT_EQ(b.bind_desktop(Action::Reload, named("MouseMiddle")), "");
  struct Step {
    const char* what;
    void (*feed)(InputSystem&);
    bool fire_held, reload_pressed;
  };
  // Input adds up from step to step, since nothing is released unless a step does it. F therefore
  // keeps fire held through the R and middle-button steps. Reload is pressed only in the frame
  // where the middle button goes down: the last step expects false though the button is still
  // down.
  const Step steps[] = {
      {"left button no longer fires", [](InputSystem& s) { s.mouse_button(0, true, {}); }, false,
       false},
      {"F fires", [](InputSystem& s) { s.key_down(Key::F); }, true, false},
      {"R no longer reloads", [](InputSystem& s) { s.key_down(Key::R); }, true, false},
      {"middle button reloads", [](InputSystem& s) { s.mouse_button(2, true, {}); }, true, true},
      {"the trigger still fires",
       [](InputSystem& s) {
         // Releasing F in the same step leaves the trigger as the only thing that can hold fire,
         // which shows that rebinding the desktop control left the pad binding in place.
         s.key_up(Key::F);
         s.pad_axis(PadAxis::RightTrigger, 1);
       },
       true, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.feed(in);
    // The input is fed before the frame and read after it, so each expectation describes the frame
    // that took that input in.
    w.step();
    EXPECT_EQ(b.held(Action::Fire), s.fire_held);
    EXPECT_EQ(b.pressed(Action::Reload), s.reload_pressed);
  }
}

}  // namespace
}  // namespace corvane::game
