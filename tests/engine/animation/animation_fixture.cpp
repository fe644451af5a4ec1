/*
 * Turns JSON text into clips and controllers with the engine's own parsers and puts them on a new
 * object named "soldier", with an EventProbe beside the player. The probe appends each operation
 * it receives to `calls`, which tests read afterwards. A rejected clip or controller is a
 * non-fatal failure, so the test goes on with a null pointer.
 */
#include "animation_fixture.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/runtime/game_object.h"

namespace corvane::testing {

std::shared_ptr<const AnimationClip> make_clip(std::string_view json_text,
                                               std::string_view asset_name) {
  // Only text that is valid JSON but not a valid clip is reported here. Malformed JSON throws from
  // json::parse instead.
  std::string error;
  auto clip = parse_animation_clip(nlohmann::json::parse(json_text), asset_name, error);
  EXPECT_TRUE(clip) << error;
  return clip;
}

std::shared_ptr<const AnimatorController> make_controller(
    std::string_view json_text,
    const std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>& clips) {
  std::string error;
  ClipLookup lookup = [&](std::string_view name,
                          std::string& why) -> std::shared_ptr<const AnimationClip> {
    // The map's std::less<> comparator lets find() take the string_view without building a string.
    auto it = clips.find(name);
    if (it != clips.end()) return it->second;
    why = "no clip \"" + std::string(name) + "\" in the test set";
    return nullptr;
  };
  auto controller =
      parse_animator_controller(nlohmann::json::parse(json_text), "machine", lookup, error);
  EXPECT_TRUE(controller) << error;
  return controller;
}

// The quoted names are what a clip's "function" must say to reach each method.
void EventProbe::describe(ComponentDescriber<EventProbe>& d) {
  d.op<&EventProbe::footstep>("footstep")
      .op<&EventProbe::note>("note")
      .op<&EventProbe::say>("say")
      .op<&EventProbe::push>("push")
      .op<&EventProbe::vanish>("vanish");
}

size_t EventProbe::count(std::string_view operation) const {
  size_t n = 0;
  // The comparison adds 1 for a match and 0 otherwise.
  for (const auto& c : calls) n += c.operation == operation;
  return n;
}

void EventProbe::say(std::string_view text) {
  record("say", {});
  // Copied, since the view need not outlive the call. record() has to run first so that back() is
  // this call's entry.
  calls.back().text = std::string(text);
}

void EventProbe::vanish() {
  // Recorded before the destroy, so that nothing touches the probe afterwards.
  record("vanish", {});
  world().destroy(game_object());
}

void EventProbe::record(std::string operation, const Value& arg) {
  calls.push_back({std::move(operation), arg, {}, time().time()});
}

Animation& make_player(World& world, std::vector<std::shared_ptr<const AnimationClip>> clips,
                       std::shared_ptr<const AnimationClip> default_clip, bool play_automatically) {
  World::Construction build(world);
  GameObject& o = build.create("soldier");
  auto* a = o.add_component<Animation>();
  for (auto& c : clips) a->clips.emplace_back(std::move(c));
  // The default clip is kept apart from the list: it may be null or a clip the list does not hold.
  a->clip = AssetRef<AnimationClip>(std::move(default_clip));
  a->play_automatically = play_automatically;
  o.add_component<EventProbe>();
  // Fields and the probe must be in place before finish(), since a clip set to play automatically
  // starts as the object wakes.
  build.finish();
  return *a;
}

Animator& make_animator(World& world, std::shared_ptr<const AnimatorController> controller) {
  World::Construction build(world);
  GameObject& o = build.create("soldier");
  auto* a = o.add_component<Animator>();
  a->controller = AssetRef<AnimatorController>(std::move(controller));
  o.add_component<EventProbe>();
  build.finish();
  return *a;
}

}  // namespace corvane::testing
