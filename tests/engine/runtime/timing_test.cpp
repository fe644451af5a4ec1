// Delayed calls and routines: timing, stacking, stopping, time scale.
#include <gtest/gtest.h>

#include "probe.h"
#include "support/test_world.h"

namespace corvane::testing {
namespace {

using Strings = std::vector<std::string>;

// Writes one journal line per resumption of each waiting style.
struct Waiter : Component {
  CORVANE_COMPONENT(Waiter)
 public:
  // Each counter goes up after its routine's wait ends, so 0 means still waiting and 1 means
  // resumed once. ticks is shared by ticking() and self_stopping(), so tests that use both add up
  // across them.
  int seconds_done = 0, frames_done = 0, fixed_done = 0, until_done = 0, ticks = 0;
  bool flag = false;
  int* outside_ticks = nullptr;  // readable after the waiter is freed

  Routine seconds(float s) {
    co_await wait_seconds(s);
    ++seconds_done;
  }
  Routine frames(int n) {
    co_await wait_frames(n);
    ++frames_done;
  }
  Routine fixed() {
    co_await wait_fixed_step();
    ++fixed_done;
  }
  Routine until() {
    // The predicate reads the member through this, so the waiter has to stay alive for as long as
    // the routine is polled.
    co_await wait_until([this] { return flag; });
    ++until_done;
  }
  // Counts before it waits: starting the routine gives 1 tick at once, and each frame after that
  // adds one. It has no end of its own, so a test has to stop it or destroy its object.
  Routine ticking() {
    for (;;) {
      ++ticks;
      if (outside_ticks) ++*outside_ticks;
      co_await next_frame();
    }
  }
  // Stops itself from inside its own body.
  Routine self_stopping(RoutineHandle* mine) {
    // The handle comes in by pointer because start_routine returns it only after the body has run
    // to its first wait. This wait gives the caller time to store it; reading *mine earlier would
    // see an empty handle.
    co_await next_frame();
    stop_routine(*mine);
    // Still runs: a routine that stops itself goes on to its next wait and is not resumed from
    // there.
    ++ticks;
    co_await next_frame();
    ++ticks;  // never reached
  }
};

class Timing : public ::testing::Test {
 protected:
  // The journal is shared by the whole process, so lines left by an earlier test would be counted
  // in this one.
  void SetUp() override { journal().clear(); }
  // Declaration order matters here: w is taken from tw, and waiter is created in w.
  TestWorld tw;
  World& w = tw.world();
  Waiter& waiter = *w.create_object("waiter").add_component<Waiter>();
};

TEST_F(Timing, DelayedCallsRunAfterScaledTimeAndStack) {
  Probe& p = make_probe(w, "p");
  p.invoke("ping"_n, 0.5f);
  p.invoke("ping"_n, 0.5f);
  EXPECT_TRUE(p.is_invoking("ping"_n));
  // 0.45 s is short of the 0.5 s delay and 0.55 s in total is past it, which leaves room on both
  // sides for the length of a frame.
  tw.run_for(0.45f);
  EXPECT_EQ(journal_with("p.ping").size(), 0u);
  tw.run_for(0.1f);
  EXPECT_EQ(journal_with("p.ping").size(), 2u) << "both pending calls of one name run";
  EXPECT_FALSE(p.is_invoking("ping"_n));
}

TEST_F(Timing, DelayedCallsSurviveDeactivationAndDisablingButNotDestruction) {
  Probe& a = make_probe(w, "a");
  Probe& b = make_probe(w, "b");
  Probe& c = make_probe(w, "c");
  a.invoke("ping"_n, 0.1f);
  b.invoke("ping"_n, 0.1f);
  c.invoke("ping"_n, 0.1f);
  a.game_object().set_active(false);
  b.set_enabled(false);
  // The only one of the three that drops its pending call; a is merely inactive and b merely
  // disabled, and both still ping once.
  w.destroy(c.game_object());
  tw.run_for(0.2f);
  EXPECT_EQ(journal_with("a.ping").size(), 1u);
  EXPECT_EQ(journal_with("b.ping").size(), 1u);
  EXPECT_EQ(journal_with("c.ping").size(), 0u);
}

TEST_F(Timing, RepeatingCallsAndCancel) {
  Probe& p = make_probe(w, "p");
  p.invoke_repeating("ping"_n, 0.1f, 0.2f);
  tw.run_for(0.55f);  // 0.1, 0.3, 0.5
  EXPECT_EQ(journal_with("p.ping").size(), 3u);
  p.cancel_invoke("ping"_n);
  EXPECT_FALSE(p.is_invoking("ping"_n));
  // Without the cancel, this second would bring five more calls, at 0.7, 0.9, 1.1, 1.3 and 1.5.
  tw.run_for(1.0f);
  EXPECT_EQ(journal_with("p.ping").size(), 3u);
}

TEST_F(Timing, ZeroDelayCallMadeDuringThePassWaitsForTheNextFrame) {
  Probe& p = make_probe(w, "p");
  p.invoke_repeating("ping"_n, 0, 0);
  // The call is due again as soon as it has run. Three steps giving exactly three pings shows that
  // a repeat queued during a pass is left for the next one.
  tw.step(3);
  EXPECT_EQ(journal_with("p.ping").size(), 3u) << "a zero repeat runs once a frame, not forever";
}

TEST_F(Timing, TimeScaleZeroFreezesScaledWaitsButNotFrameWaits) {
  Probe& p = make_probe(w, "p");
  waiter.start_routine(waiter.seconds(0.1f));
  waiter.start_routine(waiter.frames(3));
  waiter.start_routine(waiter.fixed());
  p.invoke("ping"_n, 0.1f);
  w.time().set_time_scale(0);
  // Sixty frames pass but no scaled time, so the three-frame wait ends while the 0.1 s wait, the
  // fixed-step wait and the delayed ping stay where they were.
  tw.step(60);
  EXPECT_EQ(waiter.seconds_done, 0);
  EXPECT_EQ(waiter.fixed_done, 0);
  EXPECT_EQ(waiter.frames_done, 1);
  EXPECT_EQ(journal_with("p.ping").size(), 0u);
  w.time().set_time_scale(1);
  // Just over the 0.1 s that the frozen waits still need, counted from when the scale went back to
  // 1.
  tw.run_for(0.12f);
  EXPECT_EQ(waiter.seconds_done, 1);
  EXPECT_EQ(waiter.fixed_done, 1);
  EXPECT_EQ(journal_with("p.ping").size(), 1u);
}

TEST_F(Timing, WaitsResumeAtTheRightFrame) {
  waiter.start_routine(waiter.frames(3));
  tw.step(2);
  EXPECT_EQ(waiter.frames_done, 0);
  tw.step(1);
  EXPECT_EQ(waiter.frames_done, 1);

  waiter.start_routine(waiter.until());
  tw.step(5);
  EXPECT_EQ(waiter.until_done, 0);
  waiter.flag = true;
  tw.step(1);
  EXPECT_EQ(waiter.until_done, 1);

  waiter.start_routine(waiter.seconds(0.5f));
  tw.run_for(0.45f);
  EXPECT_EQ(waiter.seconds_done, 0);
  tw.run_for(0.1f);
  EXPECT_EQ(waiter.seconds_done, 1);
}

TEST_F(Timing, RoutinesStopOnDeactivationButNotOnDisabling) {
  waiter.start_routine(waiter.ticking());
  EXPECT_EQ(waiter.ticks, 1) << "runs up to its first wait at once";
  tw.step(2);
  EXPECT_EQ(waiter.ticks, 3);
  waiter.set_enabled(false);
  tw.step(2);
  EXPECT_EQ(waiter.ticks, 5) << "disabling keeps routines running";
  waiter.set_enabled(true);
  // No frame runs between switching off and on, so the routine must be dropped by the deactivation
  // itself and not at some later update.
  waiter.game_object().set_active(false);
  waiter.game_object().set_active(true);
  tw.step(2);
  EXPECT_EQ(waiter.ticks, 5) << "deactivating stopped it for good";
}

TEST_F(Timing, RoutinesStopByHandleNameSelfAndDestruction) {
  RoutineHandle h = waiter.start_routine(waiter.ticking());
  EXPECT_TRUE(w.is_running(h));
  waiter.stop_routine(h);
  EXPECT_FALSE(w.is_running(h));
  tw.step(2);
  // The single tick comes from start_routine running the body up to its first wait, before the
  // stop.
  EXPECT_EQ(waiter.ticks, 1);

  waiter.start_routine(waiter.ticking(), "tick"_n);
  waiter.stop_routine("tick"_n);
  tw.step(2);
  EXPECT_EQ(waiter.ticks, 2);

  RoutineHandle self;
  // The address of self is passed before self has its value, which works because the body reads it
  // only after a frame.
  self = waiter.start_routine(waiter.self_stopping(&self));
  tw.step(3);
  // Two ticks from the routines above plus one from self_stopping; 4 would mean it was resumed
  // after stopping itself.
  EXPECT_EQ(waiter.ticks, 3);
  EXPECT_FALSE(w.is_running(self));

  int outside = 0;
  // The count goes to a local because waiter is freed by the destroy below and its own ticks can't
  // be read afterwards.
  waiter.outside_ticks = &outside;
  waiter.start_routine(waiter.ticking());
  w.destroy(waiter.game_object());
  tw.step(2);
  EXPECT_EQ(outside, 1);
}

TEST_F(Timing, RoutineOnInactiveObjectIsRefusedWithALogLine) {
  waiter.game_object().set_active(false);
  RoutineHandle h = waiter.start_routine(waiter.ticking());
  // A refused start gives an empty handle, and the body does not run even to its first wait, so
  // ticks stays 0.
  EXPECT_FALSE(h);
  EXPECT_EQ(waiter.ticks, 0);
  ASSERT_EQ(tw.log().lines().size(), 1u);
  EXPECT_NE(tw.log().lines()[0].find("not active"), std::string::npos);
}

TEST_F(Timing, DelayedDestroyWaitsInScaledTime) {
  GameObject& o = w.create_object("temp");
  w.destroy(o, 0.5f);
  tw.run_for(0.45f);
  // The object is still found by name until the delay is over. After that, o must not be used.
  EXPECT_TRUE(w.find("temp"));
  tw.run_for(0.1f);
  EXPECT_FALSE(w.find("temp"));
}

}  // namespace
}  // namespace corvane::testing
