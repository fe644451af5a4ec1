// Bad content fails the load with one clear error naming the file and JSON path, and leaves
// nothing of the scene behind.
#include <gtest/gtest.h>

#include "engine/scenes/scene_loader.h"
#include "support/test_world.h"
#include "test_recorder.h"

namespace corvane::testing {
namespace {

// file is the bare name, to which the test adds the folder and ".json". error is the complete
// text, compared word for word.
struct BadScene {
  const char* file;
  const char* error;
};

// Positions in the paths count from zero. The file named is the one that holds the mistake, which
// need not be the scene being loaded: the "cycle" and "bad_template" rows name a template. For the
// cycle that is loop_b, whose child includes loop_a again and closes the loop.
const BadScene kBadScenes[] = {
    {"malformed",
     "scenes/malformed.json: line 3, column 18: malformed JSON: syntax error while parsing object "
     "key - unexpected '}'; expected string literal"},
    {"unknown_type",
     "scenes/unknown_type.json: /objects/0/components/0/type: unknown component type "
     "'NoSuchThing'"},
    {"unknown_field",
     "scenes/unknown_field.json: /objects/0/components/0/sped: unknown field 'sped' on TestGadget"},
    {"wrong_type",
     "scenes/wrong_type.json: /objects/3/components/0/speed: expected float, got string"},
    {"duplicate_path",
     "scenes/duplicate_path.json: /objects/1/components/0/target: ambiguous path 'HUD/panel': 2 "
     "objects named 'panel'"},
    {"dangling",
     "scenes/dangling.json: /objects/1/components/0/target: dangling reference 'HUD/nothing': no "
     "object named 'nothing'"},
    {"missing_template",
     "scenes/missing_template.json: /objects/0/template: missing asset template 'ghost' "
     "(templates/ghost.json)"},
    {"missing_asset",
     "scenes/missing_asset.json: /objects/0/components/0/prefab: missing asset template 'ghost' "
     "(templates/ghost.json)"},
    {"cycle",
     "templates/loop_b.json: /children/0/template: template 'loop_a' includes itself (loop_a -> "
     "loop_b -> loop_a)"},
    {"bad_template", "templates/broken.json: /components/0/count: expected int, got float"},
    {"many", "scenes/many.json: /objects/0/components/0/type: unknown component type 'Missing'"},
};

class BadContent : public ::testing::TestWithParam<BadScene> {};

TEST_P(BadContent, FailsWithOneErrorAndLeavesNothing) {
  TestWorld w;
  scene_journal().clear();
  Content content(std::filesystem::path(CORVANE_SCENE_FIXTURES) / "errors");
  // An object from before the load. It shows that a failed load removes only what it made itself:
  // the count must come back to 1 and this object must still be alive.
  GameObject& bystander = w->create_object("bystander");
  const BadScene& c = GetParam();
  SceneBuild built = load_scene_file(w.world(), content,
                                     content.root() / "scenes" / (std::string(c.file) + ".json"));
  // Has to stop the test when the load succeeds, because the next line reads the error.
  ASSERT_FALSE(built.ok());
  EXPECT_EQ(built.error->text(), c.error);
  EXPECT_TRUE(built.roots.empty());
  EXPECT_EQ(w->object_count(), 1u);
  EXPECT_FALSE(bystander.destroyed());
  EXPECT_TRUE(scene_journal().empty()) << "no life-cycle may run for a failed load";
  // Runs a frame, so that a life-cycle call put off until the next step would show up as well.
  w.step();
  EXPECT_TRUE(scene_journal().empty());
}

// Test names come from the file column, so each entry has to be unique and made only of letters,
// digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Scenes, BadContent, ::testing::ValuesIn(kBadScenes),
                         [](const auto& test_case) { return std::string(test_case.param.file); });

struct BadValue {
  const char* name;
  const char* component;  // the JSON of one component on object "o" with a child "kid"
  const char* error;      // after "snippet.json: "
};

// Several rows sit just past a rule. 3000000000 is above the int32 limit of 2147483647. Three
// numbers in a curve key fit neither the form with two nor the one with four. Mode 1 is a position
// among the names but not a value. For -3000000000 the range error comes first, not the list of
// allowed values. In the tint [1, 2, 0] the faulty channel is number 1, as counting starts at
// zero.
const BadValue kBadValues[] = {
    {"int_from_float", R"({"type": "TestGadget", "count": 2.5})",
     "/components/0/count: expected int, got float"},
    {"int_out_of_range", R"({"type": "TestGadget", "count": 3000000000})",
     "/components/0/count: int out of range: 3000000000"},
    {"bool_from_int", R"({"type": "TestGadget", "flag": 1})",
     "/components/0/flag: expected bool, got int"},
    {"vec3_short", R"({"type": "TestGadget", "offset": [1, 2]})",
     "/components/0/offset: expected vec3, got array of 2"},
    {"colour_range", R"({"type": "TestGadget", "tint": [1, 2, 0]})",
     "/components/0/tint: colour channel 1 must be in [0, 1], got 2"},
    {"colour_text", R"({"type": "TestGadget", "tint": "#12345"})",
     "/components/0/tint: expected colour \"#rrggbb\" or \"#rrggbbaa\", got \"#12345\""},
    {"curve_key", R"({"type": "TestGadget", "curve": {"keys": [[0, 1, 2]]}})",
     "/components/0/curve/keys/0: expected [time, value] or [time, value, in, out], got array of "
     "3"},
    {"list_element", R"({"type": "TestGadget", "numbers": [1, "two"]})",
     "/components/0/numbers/1: expected int, got string"},
    {"enum_unnamed_value", R"({"type": "TestGadget", "mode": 1})",
     "/components/0/mode: 1 is not one of Idle (0), Spin (3), Reverse (-1)"},
    {"enum_from_name", R"({"type": "TestGadget", "mode": "Spin"})",
     "/components/0/mode: expected int, got string"},
    {"enum_out_of_range", R"({"type": "TestGadget", "mode": -3000000000})",
     "/components/0/mode: int out of range: -3000000000"},
    {"enum_list_element", R"({"type": "TestGadget", "modes": [3, -2]})",
     "/components/0/modes/1: -2 is not one of Idle (0), Spin (3), Reverse (-1)"},
    {"component_missing", R"({"type": "TestGadget", "marker": "kid"})",
     "/components/0/marker: dangling reference 'kid': no TestMarker on it"},
    {"component_wrong_type",
     R"({"type": "TestGadget", "marker": {"object": "kid", "type": "TestGadget"}})",
     "/components/0/marker: TestGadget on 'kid' is not a TestMarker"},
    {"binding_operation",
     R"({"type": "TestGadget", "on_click": {"target": "kid", "operation": "fly"}})",
     "/components/0/on_click/operation: no component on 'kid' has the operation 'fly'"},
    {"enabled_type", R"({"type": "TestGadget", "enabled": "yes"})",
     "/components/0/enabled: expected bool, got string"},
    {"missing_type", R"({"speed": 1})", "/components/0: missing \"type\""},
};

class BadValues : public ::testing::TestWithParam<BadValue> {};

TEST_P(BadValues, NameTheFieldAndWhatIsWrong) {
  TestWorld w;
  const BadValue& c = GetParam();
  // Puts the row's component on "o" and adds a child "kid" that carries a TestGadget and no
  // TestMarker. A marker reference to "kid" therefore finds the object and fails only on the
  // component, which is what the two marker rows need.
  std::string json = std::string(R"({"name": "o", "components": [)") + c.component +
                     R"(], "children": [{"name": "kid", "components": [{"type": "TestGadget"}]}]})";
  Instantiated made = w.try_spawn(json);
  EXPECT_EQ(made.root, nullptr);
  // Stops here if no error came back, since the next line reads it.
  ASSERT_TRUE(made.error);
  EXPECT_EQ(made.error->text(), std::string("snippet.json: ") + c.error);
  // Neither "o" nor its child may be left, although the object around the bad value is well
  // formed.
  EXPECT_EQ(w->object_count(), 0u);
}

// The name column becomes the test name, so it must be unique within the table.
INSTANTIATE_TEST_SUITE_P(Values, BadValues, ::testing::ValuesIn(kBadValues),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(BadObjects, UnknownKeysAndLayersAreNamed) {
  TestWorld w;
  // These mistakes concern the object and its keys, not the value of a component field, except for
  // the last row, where the path of a reference is malformed. Paths start at the object itself, so
  // a key of the object is reported as "/colour", and a missing name has no path at all.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"name": "o", "colour": 1})", "snippet.json: /colour: unknown key 'colour'"},
      {R"({"name": "o", "layer": 40})", "snippet.json: /layer: layer must be 0..31, got 40"},
      {R"({"name": "o", "transform": {"position": [0, 0]}})",
       "snippet.json: /transform/position: expected vec3, got array of 2"},
      {R"({"components": []})", "snippet.json: missing \"name\""},
      {R"({"template": "nothing_here"})",
       "snippet.json: /template: missing asset template 'nothing_here' "
       "(templates/nothing_here.json)"},
      {R"({"name": "o", "children": [{"name": "a"}], "components": [{"type": "TestGadget", "target": "../x"}]})",
       "snippet.json: /components/0/target: bad object path '../x'"},
  };
  for (const auto& [json, error] : cases) {
    Instantiated made = w.try_spawn(json);
    // All rows share one test, so the JSON is printed to tell which of them failed.
    ASSERT_TRUE(made.error) << json;
    EXPECT_EQ(made.error->text(), error);
  }
  // Checked once after the loop: every row used the same world, so anything left by one of them
  // would still be counted here.
  EXPECT_EQ(w->object_count(), 0u);
}

}  // namespace
}  // namespace corvane::testing
