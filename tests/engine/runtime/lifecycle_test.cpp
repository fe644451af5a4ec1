// Creation order, start points, activation and the frame order.
#include <gtest/gtest.h>

#include "probe.h"
#include "support/test_world.h"

namespace corvane::testing {
namespace {

using Strings = std::vector<std::string>;

// Writes one journal entry per stage of a frame, so the order of the entries gives the order of
// the stages.
struct Order : Component {
  CORVANE_COMPONENT(Order)
 public:
  // Registers later() under the name that start() passes to invoke(); the two strings must match.
  static void describe(ComponentDescriber<Order>& d) { d.op<&Order::later>("later"); }
  void later() { journal().push_back("delayed call"); }
  // Suspends before it writes, so the entry comes from a later frame than the one that started it.
  Routine routine() {
    co_await next_frame();
    journal().push_back("routine");
  }

 protected:
  // The delay of 0.005 s is shorter than the 0.01 s frames of the test, so the call is already due
  // in the frame after this one.
  void start() override {
    start_routine(routine());
    invoke("later"_n, 0.005f);
  }
  void update() override { journal().push_back("update"); }
  void late_update() override { journal().push_back("late"); }
  void on_gui() override { journal().push_back("gui"); }
};

struct Counter : Component {
  CORVANE_COMPONENT(Counter)
 public:
  int fixed = 0;

 protected:
  void fixed_update() override { ++fixed; }
};

struct Watch : Component {
  CORVANE_COMPONENT(Watch)
 public:
  int updates = 0, fixed = 0;
  // Starts at a value no frame produces, so a reading of 0 proves that update() ran with a zero
  // delta.
  float last_delta = -1;

 protected:
  void update() override {
    ++updates;
    last_delta = time().delta();
  }
  void fixed_update() override { ++fixed; }
};

class Lifecycle : public ::testing::Test {
 protected:
  // The journal is reached through a free function and outlives a single test, so entries of an
  // earlier test have to go first.
  void SetUp() override { journal().clear(); }
  TestWorld tw;
  // Bound to the world inside tw, so it must stay declared after tw.
  World& w = tw.world();

  // Sets the label before handing the probe over, so hooks that run during the add already write
  // the right name. The object owns the probe afterwards; the returned reference only borrows it.
  Probe& add_probe(GameObject& o, const std::string& label) {
    auto p = std::make_unique<Probe>();
    p->label = label;
    return *static_cast<Probe*>(o.add_component(std::move(p)));
  }
};

TEST_F(Lifecycle, LoadedTreeWakesParentsFirstThenStartsInTheSameOrderBeforeAnyUpdate) {
  {
    // The inner scope matters: awake and enable run when this builder is destroyed, not as each
    // object is created.
    World::Construction build(w);
    GameObject& a = build.create("a");
    add_probe(a, "a1");
    add_probe(a, "a2");
    GameObject& b = build.create("b", &a);
    add_probe(b, "b");
    GameObject& c = build.create("c");
    add_probe(c, "c");
    EXPECT_TRUE(journal().empty()) << "nothing runs while the loader is still building";
  }
  // Each component gets its awake and enable together before the next one wakes; it is not one
  // pass of awakes followed by one of enables.
  EXPECT_EQ(journal(), (Strings{"a1.awake", "a1.enable", "a2.awake", "a2.enable", "b.awake",
                                "b.enable", "c.awake", "c.enable"}));
  journal().clear();
  tw.step(1, 0.01f);  // shorter than a fixed step: the update pass is the first start point
  EXPECT_EQ(journal(), (Strings{"a1.start", "a2.start", "b.start", "c.start", "a1.update",
                                "a2.update", "b.update", "c.update"}));
}

TEST_F(Lifecycle, AwakeCanFindObjectsThatComeLaterInTheSameBuild) {
  GameObject* seen = nullptr;
  {
    World::Construction build(w);
    Probe& first = add_probe(build.create("starter"), "starter");
    // Setting the callback after the probe was added works only because the open build holds awake
    // back.
    first.on_awake = [&](Probe& self) { seen = self.world().find("HUD/panel"); };
    GameObject& hud = build.create("HUD");
    build.create("panel", &hud);
  }
  ASSERT_NE(seen, nullptr) << "later roots are active before the first awake runs";
  EXPECT_EQ(seen->path(), "HUD/panel");
}

TEST_F(Lifecycle, InstantiateInsideUpdateWakesAtOnceAndMessagesArriveBeforeStart) {
  Probe& spawner = make_probe(w, "spawner");
  // on_update runs every frame, so this flag keeps the second step from spawning another child.
  bool spawned = false;
  spawner.on_update = [&](Probe&) {
    if (spawned) return;
    spawned = true;
    GameObject* made;
    {
      World::Construction build(w);
      made = &build.create("child");
      add_probe(*made, "child");
    }
    // Sent after the build scope has closed, so the child is awake and enabled but not yet started
    // when the message arrives.
    w.send(*made, "ping"_n);
  };
  tw.step(1, 0.01f);
  // The child gets neither start nor update in the frame that made it; both wait for the next
  // step.
  EXPECT_EQ(journal_with("child"), (Strings{"child.awake", "child.enable", "child.ping"}));
  tw.step(1, 0.01f);
  EXPECT_EQ(journal_with("child"), (Strings{"child.awake", "child.enable", "child.ping",
                                            "child.start", "child.fixed", "child.update"}))
      << "the second frame reaches 0.02 s, so its fixed step is the start point";
}

TEST_F(Lifecycle, FixedStepIsAStartPoint) {
  make_probe(w, "p");
  // Drops the awake and enable entries that making the probe has already written.
  journal().clear();
  tw.step(1, 0.02f);
  EXPECT_EQ(journal(), (Strings{"p.start", "p.fixed", "p.update"}));
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivationAndDisabledComponentWaitsForEnable) {
  GameObject* o;
  Probe* off;
  {
    World::Construction build(w);
    o = &build.create("o");
    o->set_active(false);
    add_probe(*o, "p");
    off = &add_probe(*o, "q");
    off->set_enabled(false);
  }
  tw.step(2);
  EXPECT_TRUE(journal().empty()) << "an inactive object does not wake";

  o->set_active(true);
  EXPECT_EQ(journal(), (Strings{"p.awake", "p.enable", "q.awake"}))
      << "awake runs for a disabled component, on_enable does not";
  journal().clear();
  tw.step(1, 0.01f);
  // A step of 0.01 s is too short for a fixed step by itself; p.fixed appears because the two
  // earlier steps left time over.
  EXPECT_EQ(journal(), (Strings{"p.start", "p.fixed", "p.update"}));

  journal().clear();
  off->set_enabled(true);
  tw.step(1, 0.01f);
  // q.enable is written at once by set_enabled(). The pending start then runs before any update,
  // so q.start comes ahead of p.update although p was added first.
  EXPECT_EQ(journal(), (Strings{"q.enable", "q.start", "p.update", "q.update"}));
}

TEST_F(Lifecycle, ChildOfInactiveParentWakesWhenTheParentIsActivated) {
  Probe& parent = make_probe(w, "parent");
  parent.game_object().set_active(false);
  make_probe(w, "kid", &parent.game_object());
  // The kid is made under an inactive parent, so it writes nothing yet.
  EXPECT_EQ(journal(), (Strings{"parent.awake", "parent.enable", "parent.disable"}));
  journal().clear();
  parent.game_object().set_active(true);
  EXPECT_EQ(journal(), (Strings{"parent.enable", "kid.awake", "kid.enable"}));
  journal().clear();
  parent.game_object().set_active(false);
  EXPECT_EQ(journal(), (Strings{"parent.disable", "kid.disable"}));
  EXPECT_FALSE(w.find("kid"));
}

// Toggles both the component and its object, since either way of re-enabling could wrongly repeat
// start or awake.
TEST_F(Lifecycle, StartRunsOnceEvenAfterReenabling) {
  Probe& p = make_probe(w, "p");
  tw.step(1, 0.01f);
  p.set_enabled(false);
  p.set_enabled(true);
  p.game_object().set_active(false);
  p.game_object().set_active(true);
  tw.step(1, 0.01f);
  EXPECT_EQ(journal_with("p.start"), (Strings{"p.start"}));
  EXPECT_EQ(journal_with("p.awake"), (Strings{"p.awake"}));
}

TEST_F(Lifecycle, FrameRunsUpdateThenRoutinesThenDelayedCallsThenLateWork) {
  w.create_object("o").add_component<Order>();
  tw.step(1, 0.01f);
  // The first step holds the start that launches the routine and the delayed call; only the second
  // frame is compared.
  journal().clear();
  tw.step(1, 0.01f);
  EXPECT_EQ(journal(), (Strings{"update", "routine", "delayed call", "late", "gui"}));
}

// Hook lists: each pass visits only classes that override its hook, still in creation order.
struct LateOnly : Component {
  CORVANE_COMPONENT(LateOnly)
 public:
  std::string label;

 protected:
  void late_update() override { journal().push_back(label + ".late"); }
};

struct Mover : Component {
  CORVANE_COMPONENT(Mover)
 public:
  std::string label;

 protected:
  void update() override { journal().push_back(label + ".update"); }
};

// Overrides nothing itself: inherits Mover's update.
struct FastMover : Mover {
  CORVANE_COMPONENT(FastMover)
};

struct Idle : Component {
  CORVANE_COMPONENT(Idle)
};

TEST_F(Lifecycle, FramePassesVisitTheClassesThatOverrideTheirHookInCreationOrder) {
  // Gives each hook the bit at its enum position, the layout frame_hooks() is compared against.
  constexpr auto bit = [](FrameHook h) { return uint8_t(1u << static_cast<int>(h)); };
  EXPECT_EQ(LateOnly().frame_hooks(), bit(FrameHook::LateUpdate));
  EXPECT_EQ(FastMover().frame_hooks(), bit(FrameHook::Update));
  EXPECT_EQ(Idle().frame_hooks(), 0);
  // Order also overrides start(), which adds no bit to the mask.
  EXPECT_EQ(Order().frame_hooks(),
            bit(FrameHook::Update) | bit(FrameHook::LateUpdate) | bit(FrameHook::OnGui));
  EXPECT_EQ(Watch().frame_hooks(), bit(FrameHook::Update) | bit(FrameHook::FixedUpdate));

  GameObject& o = w.create_object("o");
  LateOnly& a = *o.add_component<LateOnly>();
  a.label = "a";
  o.add_component<Idle>();
  FastMover& b = *o.add_component<FastMover>();
  b.label = "b";
  o.add_component<Mover>()->label = "c";
  GameObject& later = w.create_object("later");
  later.add_component<LateOnly>()->label = "d";
  tw.step(1, 0.01f);
  // a was created first but comes third, because the whole update pass ends before the late pass
  // begins. d follows a, so the order also holds across objects.
  EXPECT_EQ(journal(), (Strings{"b.update", "c.update", "a.late", "d.late"}));

  // A disabled component is skipped, and a destroyed one is gone from every list.
  journal().clear();
  b.set_enabled(false);
  w.destroy(a);
  tw.step(2, 0.01f);
  EXPECT_EQ(journal(), (Strings{"c.update", "d.late", "c.update", "d.late"}));
}

// One row: the expected count is the total time divided by the 0.02 s step, rounded down, unless
// the limit per frame cuts it.
struct FixedStepCase {
  float frame_dt;
  int frames;
  int expected_fixed_steps;
};

class FixedSteps : public ::testing::TestWithParam<FixedStepCase> {};

TEST_P(FixedSteps, AccumulateScaledTime) {
  TestWorld tw;
  auto* c = tw->create_object("c").add_component<Counter>();
  tw.step(GetParam().frames, GetParam().frame_dt);
  EXPECT_EQ(c->fixed, GetParam().expected_fixed_steps);
}

// For example, 60 frames of 1/60 s make 1 s, or 50 steps, and 3 frames of 0.01 s give one step
// with 0.01 s kept. In the last row the delta cap of 1/3 s would still allow 16 steps, so the
// limit of 8 is a separate one.
INSTANTIATE_TEST_SUITE_P(Frames, FixedSteps,
                         ::testing::Values(FixedStepCase{0.02f, 10, 10},     // one per frame
                                           FixedStepCase{1 / 60.f, 60, 50},  // fewer than frames
                                           FixedStepCase{0.05f, 4, 10},      // 2.5 per frame
                                           FixedStepCase{0.01f, 3, 1},       // remainder kept
                                           FixedStepCase{1.0f, 1, 8}));      // capped per frame

// The cap applies to the scaled clock only: a 2 s frame counts as 1/3 s there and as 2 s unscaled.
// The second frame adds 0.1 * 0.5 = 0.05 s to the first clock and 0.1 s to the other, giving about
// 0.383 and 2.1.
TEST(Time, DeltaIsCappedScaledAndFrameCountStartsAtOne) {
  TestWorld tw;
  tw.step(1, 2.0f);
  EXPECT_EQ(tw->time().frame_count(), 1);
  EXPECT_FLOAT_EQ(tw->time().delta(), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(tw->time().unscaled_delta(), 2.0f);
  tw->time().set_time_scale(0.5f);
  tw.step(1, 0.1f);
  EXPECT_FLOAT_EQ(tw->time().delta(), 0.05f);
  EXPECT_NEAR(tw->time().time(), 1.0 / 3.0 + 0.05, 1e-6);
  EXPECT_NEAR(tw->time().unscaled_time(), 2.1, 1e-6);
}

// A paused game still gets its update calls, so code there must cope with a delta of 0, while
// fixed steps stop because no scaled time builds up.
TEST(Time, TimeScaleZeroStillUpdatesWithZeroDeltaButRunsNoFixedStep) {
  TestWorld tw;
  auto* watch = tw->create_object("w").add_component<Watch>();
  tw->time().set_time_scale(0);
  tw.step(30);
  EXPECT_EQ(watch->updates, 30);
  EXPECT_EQ(watch->last_delta, 0.0f);
  EXPECT_EQ(watch->fixed, 0);
}

}  // namespace
}  // namespace corvane::testing
