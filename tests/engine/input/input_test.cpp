// Input: mouse-as-touch phases, keys per frame, quick taps split over frames, and the latching
// that gives fixed steps every Began, Ended and pixel of drag.
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/runtime/registry.h"
#include "support/test_world.h"

namespace corvane::testing {
namespace {

// What a fixed_update sees through the facade, step by step.
struct FixedLook : Component {
  CORVANE_COMPONENT(FixedLook)
 public:
  // `touch` is a default Touch when count is 0, so check the count before using it.
  struct Seen {
    int count;
    Touch touch;
  };
  std::vector<Seen> seen;
  // Makes each step read its touch twice. A view that used up its movement on reading would give
  // zero the second time.
  bool read_twice = false;

 protected:
  void fixed_update() override {
    // The count guards the read: asking for a touch that is not there writes a log line.
    const int n = Input::touch_count();
    seen.push_back({n, n > 0 ? Input::get_touch(0) : Touch{}});
    if (read_twice && n > 0) {
      // A second reader in the same step sees the same view.
      EXPECT_EQ(Input::get_touch(0).delta_position, seen.back().touch.delta_position);
    }
  }
};

class InputTest : public ::testing::Test {
 protected:
  TestWorld tw;
  // Bound from tw, so tw must stay declared above it; members are initialised in order of
  // declaration.
  InputSystem& in = tw->system<InputSystem>();

  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a wrong
  // count the caller still gets whatever get_touch(0) answers.
  Touch only_touch() {
    EXPECT_EQ(Input::touch_count(), 1);
    return Input::get_touch(0);
  }
};

TEST_F(InputTest, LeftMouseButtonIsFingerZeroThroughEveryPhase) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, Vec2>> feed;  // 0 move, 1 down, 2 up
    int count;
    TouchPhase phase;
    Vec2 position, delta;
  };
  // The rows are consecutive frames of one gesture, each starting where the last ended. From (100,
  // 50) to (110, 45) is a delta of (10, -5), and the release at (120, 45) still carries its own
  // (10, 0). The phase in the last row is not compared, since the loop moves on when no touch is
  // left.
  const std::vector<Case> cases = {
      {"down", {{1, {100, 50}}}, 1, TouchPhase::Began, {100, 50}, {0, 0}},
      {"move", {{0, {110, 45}}}, 1, TouchPhase::Moved, {110, 45}, {10, -5}},
      {"still", {}, 1, TouchPhase::Stationary, {110, 45}, {0, 0}},
      {"up", {{2, {120, 45}}}, 1, TouchPhase::Ended, {120, 45}, {10, 0}},
      {"gone", {}, 0, TouchPhase::Canceled, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (auto [kind, p] : c.feed) {
      if (kind == 0)
        in.mouse_move(p);
      else
        in.mouse_button(0, kind == 1, p);
    }
    // Fed events become readable with the next frame, so a step stands between feeding and
    // reading.
    tw.step();
    ASSERT_EQ(Input::touch_count(), c.count);
    if (c.count == 0) continue;
    const Touch t = Input::get_touch(0);
    EXPECT_EQ(t.finger_id, 0);
    EXPECT_EQ(t.phase, c.phase);
    EXPECT_EQ(t.position, c.position);
    EXPECT_EQ(t.delta_position, c.delta);
    EXPECT_EQ(Input::mouse_position(), c.position);
  }
}

TEST_F(InputTest, OtherMouseButtonsAndHoverMakeNoTouch) {
  in.mouse_move({5, 5});
  // Button 1 reads as a mouse button and moves the pointer to (6, 6), but button 0 alone acts as a
  // finger.
  in.mouse_button(1, true, {6, 6});
  tw.step();
  EXPECT_EQ(Input::touch_count(), 0);
  EXPECT_TRUE(Input::get_mouse_button(1));
  EXPECT_TRUE(Input::get_mouse_button_down(1));
  EXPECT_FALSE(Input::get_mouse_button(0));
  EXPECT_EQ(Input::mouse_position(), (Vec2{6, 6}));
}

TEST_F(InputTest, KeysArePressedHeldAndReleasedPerFrame) {
  struct Frame {
    int feed;  // 0 none, 1 down, 2 up
    bool held, down, up;
  };
  // `down` and `up` hold for one frame each. The last row feeds an up for a key that is already up
  // and must report nothing.
  const std::vector<Frame> frames = {
      {1, true, true, false},  {0, true, false, false},  {1, true, false, false},  // repeat ignored
      {2, false, false, true}, {0, false, false, false}, {2, false, false, false}};
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    if (frames[i].feed == 1) in.key_down(Key::R);
    if (frames[i].feed == 2) in.key_up(Key::R);
    tw.step();
    EXPECT_EQ(Input::get_key(Key::R), frames[i].held);
    EXPECT_EQ(Input::get_key_down(Key::R), frames[i].down);
    EXPECT_EQ(Input::get_key_up(Key::R), frames[i].up);
    EXPECT_FALSE(Input::get_key(Key::F));
  }
}

TEST_F(InputTest, EscapeIsTheBackButton) {
  in.key_down(Key::Escape);
  tw.step();
  EXPECT_TRUE(Input::back_pressed());
  // The key is still held here, yet the press counts for one frame alone.
  tw.step();
  EXPECT_FALSE(Input::back_pressed());
}

TEST_F(InputTest, KeyNamesRoundTrip) {
  // Two keys sharing a name would fail here, since a name gives back one key.
  for (int i = 0; i < kKeyCount; ++i) {
    const Key k = static_cast<Key>(i);
    EXPECT_EQ(key_from_name(key_name(k)), k) << key_name(k);
  }
  // Lower-case spellings are accepted, and a digit stands for its Alpha key. An unknown name gives
  // nullopt rather than some default key.
  EXPECT_EQ(key_from_name("leftshift"), Key::LeftShift);
  EXPECT_EQ(key_from_name("1"), Key::Alpha1);
  EXPECT_EQ(key_from_name("tab"), Key::Tab);
  EXPECT_EQ(key_from_name("Hyper"), std::nullopt);
}

TEST_F(InputTest, QuickTapIsSplitOverTwoFrames) {
  // Down and up fed before one frame: the frame sees Began, the next Ended.
  in.touch_down(3, {10, 10});
  in.touch_up(3, {12, 10});
  // Events keep their order. Frame one takes the touch down and stops before its release. Frame
  // two takes that release and the Space press, and stops before Space is released. Frame three
  // takes the last event. Without the stops, a press and release in one batch would cancel out
  // unseen.
  in.key_down(Key::Space);
  in.key_up(Key::Space);
  tw.step();
  EXPECT_EQ(only_touch().phase, TouchPhase::Began);
  tw.step();
  const Touch t = only_touch();
  EXPECT_EQ(t.phase, TouchPhase::Ended);
  EXPECT_EQ(t.position, (Vec2{12, 10}));
  EXPECT_TRUE(Input::get_key_down(Key::Space));  // the key waited behind the touch's release
  tw.step();
  EXPECT_TRUE(Input::get_key_up(Key::Space));
  EXPECT_EQ(Input::touch_count(), 0);
}

TEST_F(InputTest, SecondQuickTapCountsTwo) {
  for (int tap = 1; tap <= 2; ++tap) {
    in.touch_down(1, {50, 50});
    tw.step();
    EXPECT_EQ(only_touch().tap_count, tap);
    in.touch_up(1, {50, 50});
    tw.step();
  }
  // The two taps above follow each other within a few frames at the same point, so the second
  // counts 2. Half a second is too long a gap to join them, and the count starts again at 1.
  tw.run_for(0.5f);
  in.touch_down(1, {50, 50});
  tw.step();
  EXPECT_EQ(only_touch().tap_count, 1);
}

TEST_F(InputTest, PositionsAreBottomLeftPixelsAsFed) {
  // The window front end flips SDL's top-left y; what is fed is what game code reads.
  in.mouse_button(0, true, {0, 719});
  tw.step();
  EXPECT_EQ(only_touch().position, (Vec2{0, 719}));
}

TEST_F(InputTest, OutOfRangeTouchIsHarmless) {
  tw.step();
  // A bad index gets one log line and a touch that cannot be taken for a finger: id -1, phase
  // Canceled.
  const Touch t = Input::get_touch(4);
  EXPECT_EQ(t.finger_id, -1);
  EXPECT_EQ(t.phase, TouchPhase::Canceled);
  EXPECT_EQ(tw.log().lines().size(), 1u);
}

TEST_F(InputTest, ReleaseAllCancelsTouchesAndLiftsKeys) {
  in.mouse_button(0, true, {1, 1});
  in.key_down(Key::W);
  tw.step();
  // Shows in the next frame like other input. The touch ends as Canceled, not Ended, so code that
  // acts on a finished tap does not fire, while the key and mouse button report a normal release.
  in.release_all();
  tw.step();
  EXPECT_EQ(only_touch().phase, TouchPhase::Canceled);
  EXPECT_TRUE(Input::get_key_up(Key::W));
  EXPECT_TRUE(Input::get_mouse_button_up(0));
}

// ---- latching for fixed steps -----------------------------------------------------------------

class Latching : public InputTest {
 protected:
  // The object lives in tw. Base members are built first, so tw is ready when this line runs.
  FixedLook& look = *tw->create_object("look").add_component<FixedLook>();
};

TEST_F(Latching, FastFramesLoseNoDragAndShowBeganOnce) {
  // 240 Hz frames, 50 Hz steps: most frames have no step.
  const float dt = 1.0f / 240.0f;
  in.touch_down(0, {0, 0});
  tw.step(1, dt);
  // Forty moves of (3, 1) end at (120, 40), and the release at (121, 40) adds one more pixel. The
  // steps together must hand out (121, 40), with nothing lost in frames that ran no step.
  for (int i = 1; i <= 40; ++i) {
    in.touch_move(0, {static_cast<float>(i * 3), static_cast<float>(i)});
    tw.step(1, dt);
  }
  in.touch_up(0, {121, 40});
  tw.step(1, dt);
  // About 83 ms more, some four steps of 20 ms: time to show the end and then an empty view.
  tw.step(20, dt);

  // The checks below need at least three views: a Began, an Ended and an empty one.
  ASSERT_GE(look.seen.size(), 3u);
  Vec2 sum;
  int began = 0, ended = 0;
  for (const auto& s : look.seen) {
    if (s.count == 0) continue;
    ASSERT_EQ(s.count, 1);
    sum += s.touch.delta_position;
    began += s.touch.phase == TouchPhase::Began;
    ended += s.touch.phase == TouchPhase::Ended;
  }
  EXPECT_EQ(began, 1);
  EXPECT_EQ(ended, 1);
  EXPECT_FLOAT_EQ(sum.x, 121.0f);
  EXPECT_FLOAT_EQ(sum.y, 40.0f);
  EXPECT_EQ(look.seen.front().touch.phase, TouchPhase::Began);
  EXPECT_EQ(look.seen.back().count, 0);  // gone once its end was shown
}

TEST_F(Latching, SlowFramesShareTheirMovementAmongTheirSteps) {
  // 10 Hz frames: five steps per frame, each sees a fifth of the frame's movement, so look code
  // that eases per step turns as it would at a step per frame.
  look.read_twice = true;
  in.touch_down(2, {100, 100});
  tw.step(1, 0.1f);
  in.touch_move(2, {130, 110});
  // Drops the views of the first frame, so the five counted below belong to the move alone: 0.1 s
  // / 0.02 s. The move of (30, 10) then splits into (6, 2) per step.
  look.seen.clear();
  tw.step(1, 0.1f);
  ASSERT_EQ(look.seen.size(), 5u);
  Vec2 sum;
  for (const auto& s : look.seen) {
    EXPECT_EQ(s.touch.phase, TouchPhase::Moved);
    EXPECT_NEAR(s.touch.delta_position.x, 6.0f, 1e-4f);
    EXPECT_NEAR(s.touch.delta_position.y, 2.0f, 1e-4f);
    sum += s.touch.delta_position;
  }
  EXPECT_FLOAT_EQ(sum.x, 30.0f);  // the last step takes the rest exactly
  EXPECT_FLOAT_EQ(sum.y, 10.0f);
  // An end hands its whole movement to the Ended step.
  in.touch_up(2, {150, 110});
  look.seen.clear();
  tw.step(1, 0.1f);
  ASSERT_FALSE(look.seen.empty());
  // From x 130 to 150 is 20. The first step gets all of it, because the later steps have no touch
  // left to carry a share.
  EXPECT_EQ(look.seen[0].touch.phase, TouchPhase::Ended);
  EXPECT_EQ(look.seen[0].touch.delta_position, (Vec2{20, 0}));
}

TEST_F(Latching, TapBetweenTwoStepsShowsBeganThenEnded) {
  const float dt = 1.0f / 240.0f;
  tw.step(6, dt);  // land just after a step
  // Six frames are 25 ms, so with 20 ms steps the next one is due at 40 ms. The press at about 29
  // ms and the release at about 33 ms both fall before it; the latch has to keep both and give
  // each its own step.
  look.seen.clear();
  in.touch_down(0, {10, 10});
  tw.step(1, dt);
  in.touch_up(0, {10, 10});
  tw.step(1, dt);
  // Whether or not a step has run by now, the first one to run must have seen the touch.
  EXPECT_TRUE(look.seen.empty() || look.seen.front().count == 1);
  tw.step(12, dt);
  std::vector<TouchPhase> phases;
  for (const auto& s : look.seen)
    if (s.count) phases.push_back(s.touch.phase);
  EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
}

TEST_F(Latching, StepsConsumeEvenWhenNobodyReads) {
  look.set_enabled(false);
  in.touch_down(0, {0, 0});
  // This frame and the next make 0.1 s, five whole steps with no time left over, so the 0.04 s
  // frame later runs exactly two.
  tw.step(1, 0.05f);
  in.touch_move(0, {50, 0});
  tw.step(1, 0.05f);  // consumed by this frame's steps, unread
  look.set_enabled(true);
  in.touch_move(0, {60, 0});
  tw.step(1, 0.04f);  // two steps share the new 10 px; nothing of the unread 50 is left
  ASSERT_EQ(look.seen.size(), 2u);
  EXPECT_EQ(look.seen.front().touch.phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(look.seen[0].touch.delta_position.x + look.seen[1].touch.delta_position.x, 10.0f);
}

TEST_F(Latching, PausedFramesLatchNothing) {
  in.touch_down(0, {0, 0});
  tw.step(1, 0.02f);
  tw->time().set_time_scale(0);
  in.touch_move(0, {400, 0});
  // With a time scale of 0 no fixed step runs. The 400 px fed here must be dropped: if it were
  // kept, the first step after the pause would get it all as one jump.
  tw.step(5, 0.02f);
  tw->time().set_time_scale(1);
  look.seen.clear();
  tw.step(1, 0.02f);
  ASSERT_EQ(look.seen.size(), 1u);
  EXPECT_EQ(look.seen[0].touch.delta_position, (Vec2{}));
}

TEST_F(Latching, FrameViewOutsideStepsIsUnchanged) {
  in.touch_down(0, {0, 0});
  tw.step(1, 0.001f);  // no fixed step
  // Two frames of 1 ms stay far short of a 20 ms step. Input is read outside a step here, so it
  // answers with the frame's own view and the whole 5 px.
  in.touch_move(0, {5, 0});
  tw.step(1, 0.001f);
  EXPECT_EQ(only_touch().phase, TouchPhase::Moved);
  EXPECT_EQ(only_touch().delta_position, (Vec2{5, 0}));
  EXPECT_EQ(in.fixed_touches().size(), 0u);  // no step has built a view yet
}

// What a fixed_update reads of relative mouse motion, step by step.
struct FixedMotion : Component {
  CORVANE_COMPONENT(FixedMotion)
 public:
  std::vector<Vec2> seen;

 protected:
  // Inside a step mouse_motion() gives that step's share, so the sum over the steps should equal
  // what was fed.
  void fixed_update() override { seen.push_back(Input::mouse_motion()); }
};

TEST_F(InputTest, MouseMotionReachesEveryFrameRateWhole) {
  // 40 moves of (3, -1) spread over 0.4 s, then time for the last steps.
  for (const float fps : {10.0f, 30.0f, 60.0f, 144.0f, 240.0f, 1000.0f}) {
    SCOPED_TRACE(fps);
    // A new world per rate, so that no leftover time or motion passes from one run to the next.
    TestWorld w;
    InputSystem& input = w->system<InputSystem>();
    FixedMotion& m = *w->create_object("m").add_component<FixedMotion>();
    const int frames = static_cast<int>(0.4f * fps);
    int fed = 0;
    for (int f = 0; f < frames; ++f) {
      // Spreads the 40 moves evenly using whole numbers. At 10 fps there are 4 frames, and the
      // first takes ten moves, since 9 * 4 < 40 but 10 * 4 is not. At 1000 fps there are 400
      // frames and one move falls on every tenth. The last frame always brings the total to 40.
      while (fed < 40 && fed * frames < 40 * (f + 1)) {
        input.mouse_motion({3, -1});
        ++fed;
      }
      w.step(1, 1.0f / fps);
    }
    // Runs on for at least 0.1 s, so that motion still waiting for a step is handed out before the
    // sum is taken.
    w.step(static_cast<int>(fps * 0.1f) + 1, 1.0f / fps);
    Vec2 sum;
    for (Vec2 d : m.seen) sum += d;
    // 40 * (3, -1) is (120, -40) at each frame rate. The tolerance allows for rounding when a
    // frame's motion is divided among steps.
    EXPECT_NEAR(sum.x, 120.0f, 1e-3f);
    EXPECT_NEAR(sum.y, -40.0f, 1e-3f);
    EXPECT_EQ(input.frame_touches().size(), 0u);  // relative motion is never a touch
  }
}

TEST_F(InputTest, MouseMotionAndWheelReadPerFrameOutsideSteps) {
  // Events within a frame add up: (4, 1) + (-1, 2) = (3, 3), and the wheel 1 + 2 = 3. The next
  // frame has none and reads zero.
  in.mouse_motion({4, 1});
  in.mouse_motion({-1, 2});
  in.mouse_wheel(1);
  in.mouse_wheel(2);
  tw.step(1, 0.001f);
  EXPECT_EQ(Input::mouse_motion(), (Vec2{3, 3}));
  EXPECT_EQ(Input::mouse_wheel(), 3.0f);
  EXPECT_EQ(Input::mouse_position(), (Vec2{}));  // the pointer does not move
  tw.step(1, 0.001f);
  EXPECT_EQ(Input::mouse_motion(), (Vec2{}));
  EXPECT_EQ(Input::mouse_wheel(), 0.0f);
}

}  // namespace
}  // namespace corvane::testing

// ---- game controller --------------------------------------------------------------------------

namespace corvane::testing {
namespace {

TEST_F(InputTest, PadButtonsAndTriggersArePressedHeldAndReleasedPerFrame) {
  // Each row feeds, steps a frame, then reads: a button, and a trigger driven by its axis with
  // hysteresis (down at 0.5, up under 0.3).
  struct Frame {
    const char* what;
    void (*feed)(InputSystem&);
    PadButton button;
    bool held, down, up;
  };
  // The rows build on each other. 0.4 and 0.35 both lie between the two thresholds, and the state
  // before them decides: 0.4 comes to a released trigger and leaves it up, 0.35 comes to a pulled
  // one and leaves it down.
  const Frame frames[] = {
      {"A down", [](InputSystem& s) { s.pad_button(PadButton::A, true); }, PadButton::A, true, true,
       false},
      {"A held", [](InputSystem&) {}, PadButton::A, true, false, false},
      {"A up", [](InputSystem& s) { s.pad_button(PadButton::A, false); }, PadButton::A, false,
       false, true},
      {"trigger light", [](InputSystem& s) { s.pad_axis(PadAxis::RightTrigger, 0.4f); },
       PadButton::RightTrigger, false, false, false},
      {"trigger pulled", [](InputSystem& s) { s.pad_axis(PadAxis::RightTrigger, 0.6f); },
       PadButton::RightTrigger, true, true, false},
      {"trigger eased", [](InputSystem& s) { s.pad_axis(PadAxis::RightTrigger, 0.35f); },
       PadButton::RightTrigger, true, false, false},
      {"trigger let go", [](InputSystem& s) { s.pad_axis(PadAxis::RightTrigger, 0.1f); },
       PadButton::RightTrigger, false, false, true},
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.what);
    f.feed(in);
    tw.step();
    EXPECT_EQ(Input::get_pad_button(f.button), f.held);
    EXPECT_EQ(Input::get_pad_button_down(f.button), f.down);
    EXPECT_EQ(Input::get_pad_button_up(f.button), f.up);
    EXPECT_FALSE(Input::get_pad_button(PadButton::B));
  }
  // The axis has no threshold of its own: it still reads 0.1 while the trigger's button is up.
  EXPECT_FLOAT_EQ(Input::pad_axis(PadAxis::RightTrigger), 0.1f);
}

TEST_F(InputTest, QuickPadPressesAreSplitOverTwoFrames) {
  // A press and its release fed before one frame: that frame sees the press, the next the
  // release, for a button and for a trigger pulled through its axis.
  struct Case {
    const char* what;
    PadButton button;
    void (*tap)(InputSystem&);
  };
  const Case cases[] = {{"X", PadButton::X,
                         [](InputSystem& s) {
                           s.pad_button(PadButton::X, true);
                           s.pad_button(PadButton::X, false);
                         }},
                        {"left trigger", PadButton::LeftTrigger, [](InputSystem& s) {
                           s.pad_axis(PadAxis::LeftTrigger, 1);
                           // Back to 0 before any frame has seen the 1. This event has to wait a
                           // frame, or the pull would never show as a press.
                           s.pad_axis(PadAxis::LeftTrigger, 0);
                         }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.tap(in);
    tw.step();
    EXPECT_TRUE(Input::get_pad_button_down(c.button));
    EXPECT_FALSE(Input::get_pad_button_up(c.button));
    tw.step();
    EXPECT_TRUE(Input::get_pad_button_up(c.button));
    EXPECT_FALSE(Input::get_pad_button(c.button));
  }
  EXPECT_FLOAT_EQ(Input::pad_axis(PadAxis::LeftTrigger), 0);
}

TEST_F(InputTest, PadAxesAreClampedToTheirRangeAndBadOnesDropped) {
  struct Case {
    PadAxis axis;
    float fed, read;
  };
  // Sticks run from -1 to 1 and triggers from 0 to 1, so -3 reads -1 on a stick while -0.5 reads 0
  // on a trigger.
  const Case cases[] = {{PadAxis::RightX, 0.25f, 0.25f},
                        {PadAxis::RightY, -3, -1},
                        {PadAxis::LeftX, 7, 1},
                        {PadAxis::LeftTrigger, -0.5f, 0},
                        {PadAxis::RightTrigger, 2, 1}};
  for (const Case& c : cases) {
    in.pad_axis(c.axis, c.fed);
    tw.step();
    EXPECT_FLOAT_EQ(Input::pad_axis(c.axis), c.read) << pad_axis_name(c.axis);
  }
  // Raw events go around the typed helpers: an axis index one past the last, a value that is no
  // number, and button -1. A clamp may let NaN through, because comparisons with it are false, so
  // it needs its own check. LeftX must keep the 1 it got from the 7 above.
  in.feed({InputEventType::PadAxis, kPadAxisCount, {1, 0}});
  in.feed({InputEventType::PadAxis, 0, {std::numeric_limits<float>::quiet_NaN(), 0}});
  in.feed({InputEventType::PadDown, -1, {}});
  tw.step();
  EXPECT_FLOAT_EQ(Input::pad_axis(PadAxis::LeftX), 1);
}

TEST_F(InputTest, StartIsTheBackButtonUntilTheUiTakesIt) {
  struct Case {
    const char* what;
    bool start, escape, taken, back;
  };
  const Case cases[] = {{"start", true, false, false, true},
                        {"escape", false, true, false, true},
                        {"taken", true, true, true, false},
                        {"none", false, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.start) in.pad_button(PadButton::Start, true);
    if (c.escape) in.key_down(Key::Escape);
    tw.step();
    // Comes after the step that delivers the press and before the read. It takes back the press
    // for this frame, whether Start or Escape made it.
    if (c.taken) in.take_back();
    EXPECT_EQ(Input::back_pressed(), c.back);
    // Lifts what the row pressed. A Start or Escape still held would make no new press in a later
    // row, and that row would then pass or fail for the wrong reason.
    in.release_all();
    tw.step();
  }
}

TEST_F(InputTest, ReleaseAllLiftsPadButtonsAndCentresAxes) {
  in.pad_button(PadButton::LeftShoulder, true);
  in.pad_axis(PadAxis::RightX, 0.8f);
  // Pulled through its axis, so release_all must lift the trigger's button as well as the axis
  // value.
  in.pad_axis(PadAxis::RightTrigger, 1);
  tw.step();
  in.release_all();
  tw.step();
  EXPECT_TRUE(Input::get_pad_button_up(PadButton::LeftShoulder));
  EXPECT_TRUE(Input::get_pad_button_up(PadButton::RightTrigger));
  EXPECT_FLOAT_EQ(Input::pad_axis(PadAxis::RightX), 0);
}

TEST_F(InputTest, PadNamesRoundTrip) {
  // The same check as for keys: a name shared by two buttons could not lead back to both.
  for (int i = 0; i < kPadButtonCount; ++i) {
    const auto b = static_cast<PadButton>(i);
    EXPECT_EQ(pad_button_from_name(pad_button_name(b)), b) << pad_button_name(b);
  }
  for (int i = 0; i < kPadAxisCount; ++i) {
    const auto a = static_cast<PadAxis>(i);
    EXPECT_EQ(pad_axis_from_name(pad_axis_name(a)), a) << pad_axis_name(a);
  }
  EXPECT_EQ(pad_button_from_name("rightshoulder"), PadButton::RightShoulder);
  EXPECT_EQ(pad_button_from_name("Z"), std::nullopt);
  // Buttons and axes have separate names, so a button's name finds no axis.
  EXPECT_EQ(pad_axis_from_name("A"), std::nullopt);
}

}  // namespace
}  // namespace corvane::testing
