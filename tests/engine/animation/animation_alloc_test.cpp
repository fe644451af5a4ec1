// A frame of animation must not allocate once every player has warmed up.
#include <gtest/gtest.h>

#include <cstdlib>

#include "animation_fixture.h"
#include "engine/runtime/game_object.h"
#include "support/alloc_counter.h"

namespace corvane::testing {
namespace {

// Counts event calls without allocating (EventProbe keeps strings).
class Tally : public Component {
  CORVANE_COMPONENT(Tally)

 public:
  static void describe(ComponentDescriber<Tally>& d) {
    // The clips below name these three operations in their events, which covers an integer
    // argument, a string argument and none.
    d.op<&Tally::footstep>("footstep").op<&Tally::say>("say").op<&Tally::note>("note");
  }
  int calls = 0;
  void footstep(int32_t) { ++calls; }
  void say(std::string_view) { ++calls; }
  void note() { ++calls; }
};

// Builds one object carrying a T and a Tally, and hands the Tally back through the reference
// parameter. The Construction scope ends on return, so callers assign the controller or the clips
// after it has closed.
template <class T>
T& make(World& world, Tally*& tally) {
  World::Construction build(world);
  GameObject& o = build.create("soldier");
  T& t = *o.add_component<T>();
  tally = o.add_component<Tally>();
  return t;
}

TEST(AnimationAllocation, SteadyFramesDoNotAllocate) {
  World world;
  // The length of the text argument matters: a short std::string can sit inside the string object
  // itself, so copying one might not show up as an allocation.
  const std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips = {
      {"walk", make_clip(R"({"length": 0.3, "wrap_mode": "loop", "pose": "walk", "events": [
          {"time": 0.1, "function": "footstep", "arg": 1},
          {"time": 0.2, "function": "say", "arg": "a string argument longer than any buffer"}]})",
                         "walk")},
      {"fire", make_clip(R"({"length": 0.2, "pose": "fire",
                             "events": [{"time": 0.05, "function": "note"}],
                             "curves": [{"property": "position.z", "keys": [[0, 0], [0.1, -0.2]]},
                                        {"property": "rotation.x", "keys": [[0, 0], [0.2, 5]]}]})",
                         "fire")},
  };
  auto machine = make_controller(R"({
    "parameters": [{"name": "moving", "type": "bool"}, {"name": "shoot", "type": "trigger"}],
    "layers": [{"states": [{"name": "idle", "clip": "fire", "loop": true},
                           {"name": "walk", "clip": "walk"}, {"name": "fire", "clip": "fire"}],
                "transitions": [
                  {"from": "idle", "to": "walk", "duration": 0.1,
                   "conditions": [{"parameter": "moving", "mode": "if"}]},
                  {"from": "walk", "to": "idle", "duration": 0.1,
                   "conditions": [{"parameter": "moving", "mode": "if_not"}]},
                  {"from": "any", "to": "fire", "duration": 0.05,
                   "conditions": [{"parameter": "shoot", "mode": "if"}]},
                  {"from": "fire", "to": "idle", "has_exit_time": true, "exit_time": 1}]},
               {"weight": 0.5, "states": [{"name": "a", "clip": "walk"}]}]})",
                                 clips);
  std::vector<Animator*> animators;
  std::vector<Animation*> players;
  Tally* first = nullptr;
  for (int i = 0; i < 10; ++i) {
    Tally* tally = nullptr;
    {
      Animator& a = make<Animator>(world, tally);
      a.controller = AssetRef<AnimatorController>(machine);
      animators.push_back(&a);
      // One tally is enough for the closing check that events fired. It counts over all 1800
      // frames, warm-up included.
      if (!first) first = tally;
    }
    Animation& p = make<Animation>(world, tally);
    p.clips = {AssetRef<AnimationClip>(clips.at("walk")),
               AssetRef<AnimationClip>(clips.at("fire"))};
    players.push_back(&p);
  }
  auto& system = world.system<AnimationSystem>();
  auto frame = [&](int n) {
    for (size_t i = 0; i < animators.size(); ++i) {
      // Neighbours run in opposite phase: animator 0 moves for n 0 to 19 and stands for 20 to 39,
      // animator 1 the reverse. Twenty frames are a third of a second, longer than the 0.1 second
      // transitions.
      animators[i]->set_bool("moving"_n, (n / 20 + i) % 2 == 0);
      // Adding i staggers the shots: animator 0 fires at n 0, 37 and 74, animator 1 at 36 and 73.
      if ((n + i) % 37 == 0) animators[i]->set_trigger("shoot"_n);
      if ((n + i) % 29 == 0) players[i]->cross_fade(i % 2 ? "walk" : "fire", 0.1f);
    }
    system.evaluate(1.0f / 60);
  };
  for (int n = 0; n < 600; ++n) frame(n);  // every path at least once, so buffers have grown
  // Set-up has already allocated, so only the difference between two readings counts. Keep
  // assertions out of the measured loop, since they may allocate themselves.
  const long before = allocation_count();
  for (int n = 600; n < 1800; ++n) frame(n);
  EXPECT_EQ(allocation_count() - before, 0);
  // The frames did real work.
  EXPECT_GT(first->calls, 50);
}

}  // namespace
}  // namespace corvane::testing
