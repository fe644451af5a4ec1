// The state machine: conditions, exit times, any-state, triggers, transitions, layers.
#include <gtest/gtest.h>

#include "animation_fixture.h"
#include "engine/runtime/game_object.h"
#include "support/test_world.h"

namespace corvane::testing {
namespace {

using ClipSet = std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>;

// Clips that omit wrap_mode play once, so "fire" and "die" run through a single time while "idle",
// "walk" and "aim" loop. The lengths and event times here are what the frame counts in the tests
// below are worked out from.
ClipSet soldier_clips() {
  return {
      {"idle", make_clip(R"({"length": 1, "wrap_mode": "loop", "pose": "idle"})", "idle")},
      {"walk", make_clip(R"({"length": 0.8, "wrap_mode": "loop", "pose": "walk",
                             "events": [{"time": 0.4, "function": "footstep", "arg": 1}]})",
                         "walk")},
      {"fire", make_clip(R"({"length": 0.5, "pose": "fire",
                             "events": [{"time": 0.05, "function": "note"}]})",
                         "fire")},
      {"die", make_clip(R"({"length": 1, "pose": "die_forward"})", "die")},
      {"aim", make_clip(R"({"length": 1, "wrap_mode": "loop", "pose": "aim"})", "aim")},
  };
}

// Transitions without a duration, such as idle to fire, switch within one update; idle to walk and
// back cross-fade for 0.25 s. Only "idle" tests "shoot", and "look" reuses the idle clip, so tests
// tell those two apart by state name. The "upper" layer starts at weight 0 and leaves the pose
// alone until a test raises it.
constexpr const char* kSoldier = R"({
  "parameters": [
    {"name": "moving", "type": "bool"},
    {"name": "speed", "type": "float", "default": 0},
    {"name": "shoot", "type": "trigger"},
    {"name": "dead", "type": "trigger"},
    {"name": "look", "type": "bool"}
  ],
  "layers": [
    {"name": "base", "default_state": "idle",
     "states": [
       {"name": "idle", "tag": "calm", "clip": "idle"},
       {"name": "walk", "tag": "moving", "clip": "walk"},
       {"name": "fire", "tag": "firing_stand_tag", "clip": "fire"},
       {"name": "die", "clip": "die"},
       {"name": "look", "clip": "idle"}
     ],
     "transitions": [
       {"from": "idle", "to": "walk", "duration": 0.25,
        "conditions": [{"parameter": "moving", "mode": "if"}]},
       {"from": "walk", "to": "idle", "duration": 0.25,
        "conditions": [{"parameter": "moving", "mode": "if_not"}]},
       {"from": "idle", "to": "fire", "conditions": [{"parameter": "shoot", "mode": "if"}]},
       {"from": "fire", "to": "idle", "has_exit_time": true, "exit_time": 1},
       {"from": "any", "to": "die", "conditions": [{"parameter": "dead", "mode": "if"}]},
       {"from": "idle", "to": "look", "has_exit_time": true, "exit_time": 0.5,
        "conditions": [{"parameter": "look", "mode": "if"}]}
     ]},
    {"name": "upper", "weight": 0, "mask": ["arm_l", "arm_r", "forearm_l", "forearm_r"],
     "states": [{"name": "aim", "clip": "aim"}]}
  ]
})";

// Member order matters: the animator is created inside w's world, and the probe is looked up on
// the animator's object, so each initialiser needs the member above it.
struct Soldier {
  TestWorld w;
  Animator& animator = make_animator(w.world(), make_controller(kSoldier, soldier_clips()));
  EventProbe& probe = *animator.game_object().get_component<EventProbe>();
  std::string_view state(int layer = 0) const { return animator.current_state(layer).name.str(); }
};

TEST(Animator, StartsInTheDefaultStateWithItsTag) {
  Soldier s;
  const AnimatorStateInfo info = s.animator.current_state(0);
  EXPECT_TRUE(info.is_name("idle"));
  EXPECT_TRUE(info.is_tag("calm"));
  EXPECT_FALSE(info.is_tag("moving"));
  EXPECT_FALSE(info.is_name(""));
  EXPECT_EQ(info.length, 1.0f);
  // The upper layer counts even though its weight is 0.
  EXPECT_EQ(s.animator.layer_count(), 2);
  // The renderer finds the pose through PoseSource; before any frame it is the default state's.
  const PoseSource* source = s.animator.game_object().get_component<PoseSource>();
  ASSERT_EQ(source, &s.animator);
  EXPECT_EQ(source->pose()[Bone::ArmR].rotation,
            evaluate_pose(PoseId::Idle, 0)[Bone::ArmR].rotation);
}

// Setting a trigger only records it. The step evaluates the conditions, and since idle to fire has
// no duration, one frame is enough to arrive.
TEST(Animator, ParametersActAtTheNextEvaluation) {
  Soldier s;
  s.animator.set_trigger("shoot");
  EXPECT_EQ(s.state(), "idle");  // nothing happens until the animation update
  s.w.step(1);
  EXPECT_EQ(s.state(), "fire");
}

TEST(Animator, ConditionModesDecideTransitions) {
  // One transition out of "start" per mode; each case sets parameters so exactly one holds.
  constexpr const char* machine = R"({
    "parameters": [{"name": "b", "type": "bool", "default": true},
                   {"name": "f", "type": "float", "default": 0.5},
                   {"name": "i", "type": "int", "default": 3}],
    "layers": [{"states": [{"name": "start", "clip": "idle"}, {"name": "if_not"},
                           {"name": "greater"}, {"name": "less"}, {"name": "equals"},
                           {"name": "not_equal"}],
      "transitions": [
        {"from": "start", "to": "if_not", "conditions": [{"parameter": "b", "mode": "if_not"}]},
        {"from": "start", "to": "greater",
         "conditions": [{"parameter": "f", "mode": "greater", "threshold": 1}]},
        {"from": "start", "to": "less",
         "conditions": [{"parameter": "f", "mode": "less", "threshold": 0}]},
        {"from": "start", "to": "equals",
         "conditions": [{"parameter": "i", "mode": "equals", "threshold": 7}]},
        {"from": "start", "to": "not_equal",
         "conditions": [{"parameter": "b", "mode": "if"},
                        {"parameter": "i", "mode": "not_equal", "threshold": 3}]}]}]})";
  struct Case {
    bool b;
    float f;
    int32_t i;
    const char* expected;
  };
  // With the defaults no transition holds and the machine stays in "start". The 1.0 row shows that
  // "greater" is strict. With i = 7 both "equals" and "not_equal" hold (b is true and 7 is not 3),
  // so that row also pins that the earlier transition wins. The last row has i = 4 but b false, so
  // "not_equal" fails on its first condition: all conditions of a transition must hold.
  const Case cases[] = {
      {true, 0.5f, 3, "start"},     {false, 0.5f, 3, "if_not"}, {true, 1.5f, 3, "greater"},
      {true, 1.0f, 3, "start"},     {true, -0.1f, 3, "less"},   {true, 0.5f, 7, "equals"},
      {true, 0.5f, 4, "not_equal"}, {false, 0.5f, 4, "if_not"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.b << " " << c.f << " " << c.i);
    // A fresh world and animator per case, because a machine that has left "start" has no
    // transition back.
    TestWorld w;
    Animator& a = make_animator(w.world(), make_controller(machine, soldier_clips()));
    a.set_bool("b", c.b);
    a.set_float("f", c.f);
    a.set_integer("i", c.i);
    w.step(1);
    EXPECT_TRUE(a.current_state(0).is_name(c.expected)) << a.current_state(0).name.str();
  }
}

TEST(Animator, DuringATransitionTheSourceStateIsReported) {
  Soldier s;
  s.animator.set_bool("moving", true);
  s.w.step(1);
  EXPECT_TRUE(s.animator.is_in_transition(0));
  EXPECT_TRUE(s.animator.current_state(0).is_name("idle"));
  EXPECT_TRUE(s.animator.current_state(0).is_tag("calm"));
  EXPECT_TRUE(s.animator.next_state(0).is_name("walk"));
  s.w.step(14);  // 0.25 s is 15 frames
  EXPECT_TRUE(s.animator.current_state(0).is_name("idle"));
  // Frame 17 in total. The first frame only began the blend, so 16 frames have run on the walk
  // clock: 16/60 s over 0.8 s gives a normalized time of about 0.333.
  s.w.step(2);
  EXPECT_FALSE(s.animator.is_in_transition(0));
  EXPECT_TRUE(s.animator.current_state(0).is_name("walk"));
  // The destination's clock ran from the frame after the transition began.
  EXPECT_NEAR(s.animator.current_state(0).normalized_time, 16 * TestWorld::kFrame / 0.8f, 1e-3f);
}

TEST(Animator, ExitTimeEndsAOnceState) {
  Soldier s;
  s.animator.set_trigger("shoot");
  s.w.step(1);
  ASSERT_EQ(s.state(), "fire");
  // The frame that entered "fire" left its clock at 0, so 28 more give 0.467 s, or 0.93 of the
  // clip. The next two reach 30 frames, exactly 0.5 s, where exit time 1 is met.
  s.w.step(28);  // 28 frames of its clock: just short of its 0.5 s
  EXPECT_EQ(s.state(), "fire");
  EXPECT_LT(s.animator.current_state(0).normalized_time, 1.0f);
  s.w.step(2);
  EXPECT_EQ(s.state(), "idle");
  EXPECT_EQ(s.probe.count("note"), 1u);  // the fire clip's event, once
}

// An exit time below 1 on a looping state is a point crossed in each loop, not a threshold that
// stays passed. If it were compared with total time, "look" would be entered on the first frame
// after the flag is set, at about 0.68 s.
TEST(Animator, ALoopingExitTimeBelowOneIsCheckedOncePerLoop) {
  Soldier s;
  s.w.step(40);  // past 0.5 of the first loop with "look" still false
  s.animator.set_bool("look", true);
  s.w.step(20);  // 1.0 s: the second loop has not reached 0.5 yet
  EXPECT_EQ(s.state(), "idle");
  s.w.step(12);  // 1.2 s
  EXPECT_EQ(s.state(), "idle");
  // 92 frames are 1.53 s, so the clock has now crossed 0.5 of the second loop with the condition
  // true.
  s.w.step(20);  // past 1.5 s
  EXPECT_EQ(s.state(), "look");
}

TEST(Animator, TriggersAreConsumedByTheTransitionThatUsesThem) {
  Soldier s;
  s.animator.set_trigger("shoot");
  EXPECT_TRUE(s.animator.get_bool("shoot"));
  s.w.step(1);
  EXPECT_EQ(s.state(), "fire");
  EXPECT_FALSE(s.animator.get_bool("shoot"));
  // Fire lasts 30 frames, so the rest of these are spent back in "idle", where a trigger that was
  // still set would start "fire" again.
  s.w.step(40);
  EXPECT_EQ(s.state(), "idle");  // and it does not fire again

  // A trigger no transition of the current state tests stays set until one does.
  s.animator.set_bool("moving", true);
  // Enough for the 15-frame cross-fade to finish. Until then the reported state is still "idle",
  // which does test "shoot".
  s.w.step(20);
  ASSERT_EQ(s.state(), "walk");
  s.animator.set_trigger("shoot");
  s.w.step(10);
  EXPECT_TRUE(s.animator.get_bool("shoot"));
  s.animator.reset_trigger("shoot");
  EXPECT_FALSE(s.animator.get_bool("shoot"));
}

TEST(Animator, AnyStateTransitionsLeaveEveryStateButNotReenterTheirOwn) {
  for (const char* from : {"idle", "walk", "fire"}) {
    SCOPED_TRACE(from);
    Soldier s;
    if (std::string_view(from) == "walk") s.animator.set_bool("moving", true);
    if (std::string_view(from) == "fire") s.animator.set_trigger("shoot");
    // Walk is reached through a cross-fade and needs more frames; "idle" is the start state and
    // "fire" is entered at once.
    s.w.step(from == std::string_view("walk") ? 20 : 1);
    ASSERT_EQ(s.state(), from);
    s.animator.set_trigger("dead");
    s.w.step(1);
    EXPECT_EQ(s.state(), "die");
    // 30 frames plus the one after the second trigger make 31 on the "die" clock, or 31/60 of its
    // 1 s clip. A restart would have put it back near 0.
    s.w.step(30);
    s.animator.set_trigger("dead");
    s.w.step(1);
    // Still the same pass of "die": not restarted by its own any-state transition.
    EXPECT_NEAR(s.animator.current_state(0).normalized_time, 31.0f / 60, 1e-3f);
  }
}

TEST(Animator, StateClipsFireTheirEvents) {
  Soldier s;
  s.animator.set_bool("moving", true);
  // Walk's clock starts one frame after the fade begins, so it has run 110 frames, about 1.83 s.
  // The event at 0.4 s in each loop falls at 0.4 and 1.2 s; the third, at 2.0 s, is not reached.
  s.w.step(15 + 48 * 2);  // into walk, then two loops of 0.8 s
  ASSERT_EQ(s.state(), "walk");
  ASSERT_EQ(s.probe.count("footstep"), 2u);
  // The idle clip has no events, so the first recorded call is a footstep.
  EXPECT_EQ(s.probe.calls[0].arg.as_int(), 1);
}

TEST(Animator, LayerWeightBlendsTheUpperLayerOverItsMask) {
  const Pose idle = evaluate_pose(PoseId::Idle, 0);
  const Pose aim = evaluate_pose(PoseId::Aim, 0);
  struct Case {
    float weight;
    float arm_fraction;  // of the way from the idle arm to the aiming arm
  };
  // Weights 0, 0.5 and 1 should leave the arm at the idle pose, halfway, and fully at the aiming
  // pose, measured as an angle from idle.
  for (const Case c : {Case{0, 0}, Case{0.5f, 0.5f}, Case{1, 1}}) {
    SCOPED_TRACE(c.weight);
    Soldier s;
    s.animator.set_layer_weight(1, c.weight);
    EXPECT_EQ(s.animator.get_layer_weight(1), c.weight);
    // Freezing time lets the result be compared with poses evaluated at time 0. The pose is still
    // rebuilt during the step, so the new weight shows.
    s.w->time().set_time_scale(0);  // both clips stay at time 0
    s.w.step(1);
    const Pose& p = s.animator.pose();
    const float full = angle(idle[Bone::ArmR].rotation, aim[Bone::ArmR].rotation);
    EXPECT_NEAR(angle(idle[Bone::ArmR].rotation, p[Bone::ArmR].rotation), full * c.arm_fraction,
                0.05f);
    // Bones outside the mask keep the base layer's pose.
    EXPECT_LT(angle(p[Bone::Head].rotation, idle[Bone::Head].rotation), 0.01f);
  }
}

// A write to layer 0 is refused with one log line, and the weight still reads 1. The controller
// loader likewise rejects a base weight of 0.5.
TEST(Animator, TheBaseLayerWeightStaysOne) {
  Soldier s;
  s.animator.set_layer_weight(0, 0.2f);
  EXPECT_EQ(s.animator.get_layer_weight(0), 1.0f);
  EXPECT_EQ(s.w.log().lines().size(), 1u);
}

TEST(Animator, TimeScaleZeroFreezesTheMachine) {
  Soldier s;
  s.w.step(10);
  const float t = s.animator.current_state(0).normalized_time;
  s.w->time().set_time_scale(0);
  // Set while time is stopped, the trigger must neither act nor be lost: 60 frozen frames leave
  // "idle" at exactly the same time, and the first running frame consumes it.
  s.animator.set_trigger("shoot");
  s.w.step(60);
  EXPECT_EQ(s.state(), "idle");
  EXPECT_EQ(s.animator.current_state(0).normalized_time, t);
  s.w->time().set_time_scale(1);
  s.w.step(1);
  EXPECT_EQ(s.state(), "fire");
}

TEST(Animator, BadNamesAndLayersLogAndReadEmpty) {
  Soldier s;
  s.animator.set_bool("flying", true);
  s.animator.set_float("moving", 1);  // a bool, not a float
  EXPECT_EQ(s.animator.get_float("speed"), 0.0f);
  EXPECT_FALSE(s.animator.current_state(5).is_name("idle"));
  EXPECT_FALSE(s.animator.play("dance"));
  // One line for each failing call: the unknown parameter, the wrong type, layer 5 and the unknown
  // state. Reading "speed" is valid and adds none. The assert is fatal because the lines are
  // indexed next.
  ASSERT_EQ(s.w.log().lines().size(), 4u);
  EXPECT_NE(s.w.log().lines()[0].find("flying"), std::string::npos);
  EXPECT_NE(s.w.log().lines()[1].find("bool"), std::string::npos);
  // The mistyped float write was dropped, not converted to true.
  EXPECT_FALSE(s.animator.get_bool("moving"));
}

TEST(Animator, NameKeysAndMessagesReachTheSameParameters) {
  Soldier s;
  s.animator.set_float("speed"_n, 2.5f);
  EXPECT_EQ(s.animator.get_float("speed"), 2.5f);
  // The message is delivered by name to the object's components, and the result 1 counts the one
  // that took it.
  EXPECT_EQ(s.w->send(s.animator.game_object(), Name("set_trigger"), Value("shoot")), 1);
  EXPECT_TRUE(s.animator.get_bool("shoot"_n));
}

// Unlike a parameter, play takes effect without a step. Its last argument is a normalized start
// time, so 0.5 is halfway through the clip.
TEST(Animator, PlayJumpsIntoAState) {
  Soldier s;
  EXPECT_TRUE(s.animator.play("die", 0, 0.5f));
  EXPECT_EQ(s.state(), "die");
  EXPECT_NEAR(s.animator.current_state(0).normalized_time, 0.5f, 1e-6f);
}

// The setters, three frames and a state query all run with a null controller, yet the message
// appears once in total rather than once per call or frame.
TEST(Animator, WithoutAControllerItLogsOnceAndDoesNothing) {
  TestWorld w;
  Animator& a = make_animator(w.world(), nullptr);
  a.set_bool("x", true);
  a.set_trigger("y");
  w.step(3);
  EXPECT_FALSE(a.current_state(0).is_name("idle"));
  EXPECT_EQ(w.log().count("[animation] animator on soldier has no controller"), 1u);
}

}  // namespace
}  // namespace corvane::testing
