#pragma once
// Builders for animation tests: clips and controllers straight from JSON text, animated objects,
// and a component that records the operations animation events call.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/runtime/registry.h"
#include "engine/runtime/world.h"

namespace corvane::testing {

// Parses a clip; a parse error fails the test and returns null.
std::shared_ptr<const AnimationClip> make_clip(std::string_view json_text,
                                               std::string_view asset_name = "clip");

// Parses a controller whose states name clips from `clips` (by asset name).
std::shared_ptr<const AnimatorController> make_controller(
    std::string_view json_text,
    const std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>& clips);

// Records each event call: the operation, its argument and the scaled time it came at.
class EventProbe : public Component {
  CORVANE_COMPONENT(EventProbe)

 public:
  struct Call {
    std::string operation;
    Value arg;
    std::string text;  // a string argument, kept
    double time = 0;
  };
  static void describe(ComponentDescriber<EventProbe>& d);

  std::vector<Call> calls;
  size_t count(std::string_view operation) const;

  void footstep(int32_t foot) { record("footstep", Value(foot)); }
  void note() { record("note", {}); }
  void say(std::string_view text);
  void push(Vec3 v) { record("push", Value(v)); }
  // Destroys its own object, to show the remaining events are dropped safely.
  void vanish();

 private:
  void record(std::string operation, const Value& arg);
};

// An object with an Animation (and an EventProbe) built as a loader would: fields first, then
// awake and on_enable.
Animation& make_player(World& world, std::vector<std::shared_ptr<const AnimationClip>> clips,
                       std::shared_ptr<const AnimationClip> default_clip,
                       bool play_automatically = false);
Animator& make_animator(World& world, std::shared_ptr<const AnimatorController> controller);

}  // namespace corvane::testing
