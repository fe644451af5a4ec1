// Loading clips and state machines: what is read, and errors that name the JSON path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "animation_fixture.h"
#include "engine/runtime/asset_kinds.h"

namespace corvane::testing {
namespace {

namespace fs = std::filesystem;

TEST(ClipLoader, ReadsEveryField) {
  auto clip = make_clip(R"({"name": "Shoot", "length": 0.4, "wrap_mode": "clamp_forever",
      "speed": 1.5, "pose": "fire", "events": [
        {"time": 0.3, "function": "eject", "arg": 1.5},
        {"time": 0.1, "function": "flash", "arg": true},
        {"time": 0.2, "function": "mark"}]})",
                        "gun_shoot");
  // A failed parse gives null, so the test has to stop here before the clip is dereferenced.
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name, "Shoot");
  EXPECT_EQ(clip->asset_name(), "gun_shoot");
  EXPECT_EQ(clip->length, 0.4f);
  EXPECT_EQ(clip->wrap_mode, WrapMode::ClampForever);
  EXPECT_EQ(clip->speed, 1.5f);
  EXPECT_EQ(clip->pose, PoseId::Fire);
  // The events are listed at 0.3, 0.1 and 0.2 but are expected in time order: flash, mark, eject.
  // Playback order therefore does not depend on how the JSON is written.
  ASSERT_EQ(clip->events.size(), 3u);
  EXPECT_EQ(clip->events[0].function, Name("flash"));
  EXPECT_EQ(clip->events[0].arg.type, ValueType::Bool);
  // This is "mark", which has no "arg" key: a missing argument loads as type None, not as a zero
  // of some other type.
  EXPECT_EQ(clip->events[1].arg.type, ValueType::None);
  EXPECT_EQ(clip->events[2].arg.type, ValueType::Float);
  EXPECT_EQ(clip->events[2].arg.f, 1.5f);
}

// The JSON here has only the required keys, so every value checked below is a default. The asset
// name stands in for the missing "name".
TEST(ClipLoader, DefaultsTheNameToTheAssetAndTheWrapToOnce) {
  auto clip = make_clip(R"({"length": 1, "pose": "idle"})", "soldier_idle");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name, "soldier_idle");
  EXPECT_EQ(clip->wrap_mode, WrapMode::Once);
  EXPECT_EQ(clip->speed, 1.0f);
}

TEST(ClipLoader, ErrorsNameTheJsonPath) {
  // Each row holds one faulty clip and the start of the message it must give. Paths count array
  // elements from 0, so "/events/1/time" means the first event was accepted. The integer row uses
  // 3000000000 because it is above 2147483647, the largest 32-bit signed value.
  const struct {
    const char* json;
    const char* error;
  } cases[] = {
      {R"([1, 2])", "/: expected an object"},
      {R"({"pose": "idle"})", "/length: missing"},
      {R"({"length": "long", "pose": "idle"})", "/length: expected a number, got a string"},
      {R"({"length": 0, "pose": "idle"})", "/length: must be greater than 0"},
      {R"({"length": 1, "pose": "idle", "speed": -1})", "/speed: must not be negative"},
      {R"({"length": 1, "pose": "idle", "wrap_mode": "bounce"})", "/wrap_mode: \"bounce\""},
      {R"({"length": 1, "pose": "dance"})", "/pose: unknown pose \"dance\""},
      {R"({"length": 1, "pose": "idle", "lenght": 2})", "/lenght: unknown key"},
      {R"({"length": 1, "pose": "idle", "events": {}})", "/events: expected an array"},
      {R"({"length": 1, "pose": "idle", "events": [{"time": 0.5, "function": "a"},
          {"time": "x", "function": "b"}]})",
       "/events/1/time: expected a number, got a string"},
      {R"({"length": 1, "pose": "idle", "events": [{"time": 1.5, "function": "a"}]})",
       "/events/0/time: must be within the clip"},
      {R"({"length": 1, "pose": "idle", "events": [{"time": 0.5}]})",
       "/events/0/function: missing"},
      {R"({"length": 1, "pose": "idle", "events": [{"time": 0.5, "function": "a",
          "arg": {"x": 1}}]})",
       "/events/0/arg: expected an int, float, bool, string or [x, y, z]"},
      {R"({"length": 1, "pose": "idle", "events": [{"time": 0.5, "function": "a",
          "arg": 3000000000}]})",
       "/events/0/arg: integer out of range"},
      {R"({"length": 1, "pose": "rest", "curves": [{"property": "scale.x", "keys": [[0, 1]]}]})",
       "/curves/0/property: \"scale.x\" is not"},
      {R"({"length": 1, "pose": "rest", "curves": [{"property": "position.x"}]})",
       "/curves/0/keys: is required"},
      {R"({"length": 1, "pose": "rest", "curves": [{"property": "position.x", "keys": []}]})",
       "/curves/0/keys: needs at least one key"},
      {R"({"length": 1, "pose": "rest",
           "curves": [{"property": "position.x", "keys": [[0, 1], [2, 0]]}]})",
       "/curves/0/keys/1: time must be within the clip"},
      {R"({"length": 1, "pose": "rest",
           "curves": [{"property": "position.x", "keys": [[0.5, 1], [0.2, 0]]}]})",
       "/curves/0/keys/1: keys must be in time order"},
      {R"({"length": 1, "pose": "rest",
           "curves": [{"property": "rotation.y", "keys": [[0, 1, 2]]}]})",
       "/curves/0/keys/0: expected [time, value]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    std::string error;
    // This overload of json::parse throws on malformed text, so each row must be valid JSON whose
    // fault lies in its content.
    EXPECT_FALSE(parse_animation_clip(nlohmann::json::parse(c.json), "bad", error));
    // rfind with position 0 can match only at the start, so this is a prefix test. The expected
    // text may stop early, as "/wrap_mode: \"bounce\"" does, and leave the rest of the message
    // free to change.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

using ClipSet = std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>;

// The keys equal the asset names, which is how states refer to clips. "idle" loops while "hit" has
// no wrap mode and so loads as once; the loop checks in the next test depend on that difference.
ClipSet two_clips() {
  return {{"idle", make_clip(R"({"length": 1, "wrap_mode": "loop", "pose": "idle"})", "idle")},
          {"hit", make_clip(R"({"length": 0.3, "pose": "hit"})", "hit")}};
}

TEST(ControllerLoader, ReadsStatesTransitionsAndLayers) {
  auto c = make_controller(R"({
    "parameters": [{"name": "dead", "type": "bool", "default": true},
                   {"name": "n", "type": "int", "default": -2}, {"name": "t", "type": "trigger"}],
    "layers": [
      {"default_state": "b", "states": [{"name": "a", "clip": "idle", "tag": "x"},
                                        {"name": "b", "clip": "hit", "speed": 2, "loop": true}],
       "transitions": [{"from": "any", "to": "a", "conditions": [{"parameter": "t", "mode": "if"}]},
                       {"from": "b", "to": "a", "has_exit_time": true, "exit_time": 0.5,
                        "duration": 0.1}]},
      {"name": "arms", "weight": 0.25, "mask": ["arm_l"], "states": [{"name": "rest"}]}]})",
                           two_clips());
  // The checks below index into the controller, so a failed load or a wrong count has to end the
  // test first.
  ASSERT_TRUE(c);
  ASSERT_EQ(c->parameters.size(), 3u);
  EXPECT_TRUE(c->parameters[0].default_bool);
  EXPECT_EQ(c->parameters[1].default_int, -2);
  EXPECT_EQ(c->parameters[2].type, ParameterType::Trigger);
  ASSERT_EQ(c->layers.size(), 2u);
  const AnimatorLayer& base = c->layers[0];
  // "default_state" names "b", which is stored as its position in the state list.
  EXPECT_EQ(base.default_state, 1);
  EXPECT_TRUE(base.states[0].loop);  // from the clip's wrap mode
  EXPECT_TRUE(base.states[1].loop);  // set on the state
  // "hit" sets no speed and so has the default of 1, which leaves the state's own 2 as the result.
  EXPECT_EQ(base.states[1].effective_speed(), 2.0f);
  // A transition from "any" is kept on the layer, apart from the lists of the single states. That
  // is why state b is expected to have one transition although the layer declares two.
  EXPECT_EQ(base.any_state_transitions.size(), 1u);
  ASSERT_EQ(base.states[1].transitions.size(), 1u);
  // A state holds indices into the layer's transition list, not the transitions themselves, hence
  // the double lookup. Reordering that list would mean renumbering these entries.
  EXPECT_EQ(base.transitions[base.states[1].transitions[0]].exit_time, 0.5f);
  const AnimatorLayer& arms = c->layers[1];
  EXPECT_EQ(arms.weight, 0.25f);
  // The mask has one flag per bone, and naming "arm_l" must not switch on its counterpart on the
  // right.
  EXPECT_TRUE(arms.mask[static_cast<size_t>(Bone::ArmL)]);
  EXPECT_FALSE(arms.mask[static_cast<size_t>(Bone::ArmR)]);
  // A state without a "clip" key is valid and loads with a null clip, so code that reads a state's
  // clip has to allow for that.
  EXPECT_FALSE(arms.states[0].clip);
}

TEST(ControllerLoader, ErrorsNameTheJsonPath) {
  // Some rows also fix the order of checks. Those with a faulty parameter have an empty "layers"
  // or none at all, yet must report the parameter, so parameters have to be read before layers.
  // Likewise the condition on the undeclared "speed" must fail on its parameter name before its
  // mode is judged.
  const struct {
    const char* json;
    const char* error;
  } cases[] = {
      {R"({})", "/layers: missing"},
      {R"({"layers": []})", "/layers: a state machine needs at least one layer"},
      {R"({"layers": [{"states": []}]})", "/layers/0/states: a layer needs at least one state"},
      {R"({"parameters": [{"name": "a", "type": "string"}], "layers": []})",
       "/parameters/0/type: \"string\" is not bool, float, int or trigger"},
      {R"({"parameters": [{"name": "a", "type": "int"}, {"name": "a", "type": "bool"}]})",
       "/parameters/1/name: a second parameter named \"a\""},
      {R"({"parameters": [{"name": "a", "type": "int", "default": 0.5}]})",
       "/parameters/0/default: expected an integer"},
      {R"({"layers": [{"states": [{"name": "a", "clip": "walk"}]}]})",
       "/layers/0/states/0/clip: no animation clip \"walk\""},
      {R"({"layers": [{"states": [{"name": "a"}, {"name": "a"}]}]})",
       "/layers/0/states/1/name: a second state named \"a\""},
      {R"({"layers": [{"weight": 0.5, "states": [{"name": "a"}]}]})",
       "/layers/0/weight: the base layer's weight is always 1"},
      {R"({"layers": [{"states": [{"name": "a"}]}, {"mask": ["tail"], "states": [{"name": "a"}]}]})",
       "/layers/1/mask/0: not a bone name"},
      {R"({"layers": [{"default_state": "z", "states": [{"name": "a"}]}]})",
       "/layers/0/default_state: no state \"z\""},
      {R"({"layers": [{"states": [{"name": "a"}],
          "transitions": [{"from": "a", "to": "b", "has_exit_time": true}]}]})",
       "/layers/0/transitions/0/to: no state \"b\""},
      {R"({"layers": [{"states": [{"name": "a"}],
          "transitions": [{"from": "a", "to": "a", "has_exit_time": true},
                          {"from": "q", "to": "a", "has_exit_time": true}]}]})",
       "/layers/0/transitions/1/from: no state \"q\""},
      {R"({"layers": [{"states": [{"name": "a"}], "transitions": [{"from": "any", "to": "a"}]}]})",
       "/layers/0/transitions/0: a transition needs conditions or an exit time"},
      {R"({"layers": [{"states": [{"name": "a"}], "transitions": [{"from": "any", "to": "a",
          "conditions": [{"parameter": "speed", "mode": "greater"}]}]}]})",
       "/layers/0/transitions/0/conditions/0/parameter: no parameter \"speed\""},
      {R"({"parameters": [{"name": "b", "type": "bool"}],
          "layers": [{"states": [{"name": "a"}], "transitions": [{"from": "any", "to": "a",
          "conditions": [{"parameter": "b", "mode": "greater"}]}]}]})",
       "/layers/0/transitions/0/conditions/0/mode: \"greater\" does not apply to the bool"},
      {R"({"parameters": [{"name": "b", "type": "bool"}],
          "layers": [{"states": [{"name": "a"}], "transitions": [{"from": "any", "to": "a",
          "conditions": [{"parameter": "b", "mode": "is"}]}]}]})",
       "/layers/0/transitions/0/conditions/0/mode: \"is\" is not"},
      {R"({"layers": [{"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a",
          "has_exit_time": true, "duration": -1}]}]})",
       "/layers/0/transitions/0/duration: must not be negative"},
  };
  const ClipSet clips = two_clips();
  // Returns null for an unknown name and leaves the error string untouched, so the expected "no
  // animation clip" text has to come from the parser and not from the lookup. The map is captured
  // by reference and must outlive the lookup.
  ClipLookup lookup = [&](std::string_view name, std::string&) {
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : it->second;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    std::string error;
    EXPECT_FALSE(parse_animator_controller(nlohmann::json::parse(c.json), "bad", lookup, error));
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

// Takes the source root from the environment and falls back to the working directory, so without
// the variable the tests must be started from the root of the source tree.
fs::path content_dir() {
  const char* root = std::getenv("CORVANE_SOURCE_DIR");
  return fs::path(root ? root : ".") / "content";
}

// Loads one file through the registered kind, the way a named asset is loaded. The checks are
// EXPECT with a plain return because the ASSERT macros work only in functions returning void.
AssetLoadResult load_file(std::string_view kind_name, const fs::path& file,
                          const std::string& name) {
  const AssetKind* kind = AssetKinds::find(kind_name);
  EXPECT_TRUE(kind);
  if (!kind) return {};
  std::ifstream in(file);
  EXPECT_TRUE(in) << file;
  // The last argument turns exceptions off: a syntax error yields a discarded value, which the
  // next check reports together with the file name.
  const nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
  EXPECT_FALSE(data.is_discarded()) << file;
  // The source carries a pointer to the local JSON value, which is valid only until this function
  // returns.
  return kind->load(AssetSource{name, &data, file});
}

TEST(AssetKinds, TheShippedClipsAndMachinesLoad) {
  const AssetKind* clips = AssetKinds::find("animation_clip");
  const AssetKind* machines = AssetKinds::find("state_machine");
  ASSERT_TRUE(clips && machines);
  EXPECT_EQ(clips->folder, "animation/clips");
  EXPECT_EQ(machines->folder, "animation/controllers");
  // Counts the files of both folders together, so that the test cannot pass by finding nothing to
  // load.
  int loaded = 0;
  for (const AssetKind* kind : {clips, machines}) {
    for (const auto& entry : fs::directory_iterator(content_dir() / kind->folder)) {
      if (entry.path().extension() != kind->extension) continue;
      SCOPED_TRACE(entry.path().string());
      // The file name without its extension serves as the asset name, so walk.json would load as
      // "walk".
      AssetLoadResult r = load_file(kind->kind, entry.path(), entry.path().stem().string());
      EXPECT_TRUE(r.asset) << r.error;
      ++loaded;
    }
  }
  EXPECT_GE(loaded, 2);
  // The loader returns a general asset pointer. The cast gives null both for a failed load and for
  // an asset of another type, and the check below catches either.
  auto soldier = std::dynamic_pointer_cast<const AnimatorController>(
      load_file("state_machine", content_dir() / "animation/controllers/soldier.json", "soldier")
          .asset);
  ASSERT_TRUE(soldier);
  EXPECT_EQ(soldier->layers[0].states[1].clip->name, "walk");
}

// Builds {"layers": [{"states": [{"name": "a", "clip": ...}]}]}. The explicit array calls are
// needed because a brace list with a single element may be taken as a copy of that element instead
// of an array around it.
nlohmann::json machine_naming(std::string_view clip) {
  nlohmann::json state = {{"name", "a"}, {"clip", clip}};
  nlohmann::json layer = {{"states", nlohmann::json::array({state})}};
  return {{"layers", nlohmann::json::array({layer})}};
}

TEST(AssetKinds, AMachineFileNamesOnlyClipsInsideTheClipsFolder) {
  const fs::path root = fs::temp_directory_path() / "corvane_animation_loader_test";
  // The folder name is fixed, so files left by an interrupted run are cleared first.
  fs::remove_all(root);
  fs::create_directories(root / "animation/controllers");
  fs::create_directories(root / "animation/clips");
  // This is a valid clip placed outside the clips folder. From animation/clips, "../../secret"
  // leads exactly here, so the load can be refused only because of the name and not because the
  // file is missing or faulty.
  std::ofstream(root / "secret.json") << R"({"length": 1, "pose": "idle"})";
  // The "pose" key is left out, so the file is found but does not parse. Each temporary stream
  // closes at the end of its statement, which puts the text on disk before anything is loaded.
  std::ofstream(root / "animation/clips/broken.json") << R"({"length": 1})";
  // The first two rows must fail on the name itself. An absolute name needs its own row because
  // joining it to a folder with the path operator / drops the folder.
  const struct {
    const char* clip;
    const char* error;
  } cases[] = {
      {"../../secret", "/layers/0/states/0/clip: \"../../secret\" is not a valid clip name"},
      {"/etc/passwd", "/layers/0/states/0/clip: \"/etc/passwd\" is not a valid clip name"},
      {"missing", "/layers/0/states/0/clip: no animation clip \"missing\""},
      {"broken", "/layers/0/states/0/clip: animation clip "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clip);
    const nlohmann::json data = machine_naming(c.clip);
    // This file is never written: its content is passed in as JSON, and the path is the only thing
    // that ties the load to the temporary folders.
    const fs::path file = root / "animation/controllers/m.json";
    AssetLoadResult r = AssetKinds::find("state_machine")->load(AssetSource{"m", &data, file});
    EXPECT_FALSE(r.asset);
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
  }
  // The broken clip's own error comes through, with its path.
  const nlohmann::json data = machine_naming("broken");
  // The message has two parts, the place in the state machine that names the clip and then the
  // clip's own error. The table above checks the start, this checks the end.
  AssetLoadResult r = AssetKinds::find("state_machine")
                          ->load(AssetSource{"m", &data, root / "animation/controllers/m.json"});
  EXPECT_NE(r.error.find("/pose: missing"), std::string::npos) << r.error;
  // The test uses only EXPECT, which does not return early, so a failed check still reaches this
  // clean-up.
  fs::remove_all(root);
}

}  // namespace
}  // namespace corvane::testing
