// The content check lists every error; the schema follows the registry.
#include "engine/scenes/validate.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scenes/schema.h"
#include "support/test_world.h"

namespace corvane::testing {
namespace {

// Flattens the errors to their full text, so that file, path and message are compared together as
// one string.
std::vector<std::string> texts(const ValidationReport& r) {
  std::vector<std::string> out;
  for (const auto& e : r.errors) out.push_back(e.text());
  return out;
}

// Runs the check over a folder of broken fixtures and expects it to carry on after each fault. The
// texts are looked up in any order, while the totals at the end catch errors that are extra or
// reported twice.
TEST(Validate, ListsEveryErrorInEveryFile) {
  TestWorld w;
  // Put into the caller's own world before the check, to show afterwards that validating neither
  // destroyed it nor added objects beside it.
  GameObject& bystander = w->create_object("bystander");
  ValidationReport report =
      validate_content(std::filesystem::path(CORVANE_SCENE_FIXTURES) / "errors");
  std::vector<std::string> got = texts(report);
  // These are 11 of the 15 errors expected in total; the other four are covered by the count
  // alone. The two looping templates give one error each, with the chain written from the template
  // that was entered first.
  const std::vector<std::string> want = {
      "scenes/index.json: /1: no scene file scenes/missing_scene.json",
      // One message split over two lines, not two messages.
      // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
      "scenes/malformed.json: line 3, column 18: malformed JSON: syntax error while parsing object "
      "key - unexpected '}'; expected string literal",
      "scenes/many.json: /objects/0/components/0/type: unknown component type 'Missing'",
      "scenes/many.json: /objects/1/components/0/count: expected int, got string",
      "scenes/many.json: /objects/2/components/0/marker: dangling reference 'one': no TestMarker "
      "on it",
      "scenes/wrong_type.json: /objects/3/components/0/speed: expected float, got string",
      "scenes/dangling.json: /objects/1/components/0/target: dangling reference 'HUD/nothing': no "
      "object named 'nothing'",
      "scenes/duplicate_path.json: /objects/1/components/0/target: ambiguous path 'HUD/panel': 2 "
      "objects named 'panel'",
      "templates/loop_b.json: /children/0/template: template 'loop_a' includes itself (loop_a -> "
      "loop_b -> loop_a)",
      "templates/loop_a.json: /children/0/template: template 'loop_b' includes itself (loop_b -> "
      "loop_a -> loop_b)",
      "templates/broken.json: /components/0/count: expected int, got float",
  };
  // On a miss, the whole report is printed as well, so a changed wording can be seen next to the
  // expected line.
  for (const auto& line : want)
    EXPECT_NE(std::find(got.begin(), got.end(), line), got.end()) << "missing: " << line << "\n"
                                                                  << report.text();
  // One line per fault, even where a broken template is used from a scene too.
  EXPECT_EQ(std::count(got.begin(), got.end(),
                       "templates/broken.json: /components/0/count: expected int, got float"),
            1);
  // Both totals depend on the fixture folder, so adding a file or a fault there means changing
  // them here.
  EXPECT_EQ(got.size(), 15u) << report.text();
  EXPECT_EQ(report.files_checked, 15);
  // No game code ran and the caller's world is untouched.
  EXPECT_EQ(World::current(), &w.world());
  EXPECT_FALSE(bystander.destroyed());
  // The one object is the bystander.
  EXPECT_EQ(w->object_count(), 1u);
}

// A path that does not exist must give exactly one error, not an empty report that would look like
// success. The size check is fatal because the next line reads the first entry.
TEST(Validate, AMissingFolderIsAnError) {
  ValidationReport report = validate_content("/nonexistent/corvane/content");
  ASSERT_EQ(report.errors.size(), 1u);
  EXPECT_EQ(report.errors[0].message, "no such folder");
}

// The schema is built from the registry, so TestGadget is in it only when test_gadget.cpp is
// linked into the same program.
TEST(Schema, DescribesRegisteredComponentsAndTheirFields) {
  nlohmann::json schema = generate_schema();
  const auto& defs = schema.at("$defs");
  // Fatal, because defs is const and operator[] on a const json with a missing key is undefined.
  ASSERT_TRUE(defs.contains("component.TestGadget"));
  const auto& props = defs["component.TestGadget"]["properties"];
  EXPECT_EQ(props["type"]["const"], "TestGadget");
  EXPECT_EQ(props["count"]["type"], "integer");
  EXPECT_EQ(props["speed"]["type"], "number");
  EXPECT_EQ(props["flag"]["type"], "boolean");
  EXPECT_EQ(props["label"]["type"], "string");
  // Types with a structure of their own point to a shared definition instead of repeating it in
  // each field.
  EXPECT_EQ(props["offset"]["$ref"], "#/$defs/vec3");
  EXPECT_EQ(props["tint"]["$ref"], "#/$defs/colour");
  EXPECT_EQ(props["curve"]["$ref"], "#/$defs/curve");
  EXPECT_EQ(props["target"]["$ref"], "#/$defs/object_ref");
  EXPECT_EQ(props["marker"]["$ref"], "#/$defs/component_ref");
  EXPECT_EQ(props["prefab"]["description"], "asset of kind template");
  EXPECT_EQ(props["numbers"]["type"], "array");
  EXPECT_EQ(props["numbers"]["items"]["type"], "integer");
  EXPECT_EQ(props["markers"]["items"]["$ref"], "#/$defs/component_ref");
  // Enum fields: the ints content writes, each with its name.
  const nlohmann::json modes = nlohmann::json::parse(R"([
      {"const": 0, "title": "Idle"}, {"const": 3, "title": "Spin"},
      {"const": -1, "title": "Reverse"}])");
  EXPECT_EQ(props["mode"]["type"], "integer");
  EXPECT_EQ(props["mode"]["oneOf"], modes);
  EXPECT_EQ(props["mode"]["x-field-kind"], "enum");
  EXPECT_EQ(props["modes"]["items"]["oneOf"], modes);
  // An enum and a plain int both have the type "integer"; this extra key is what tells them apart.
  EXPECT_EQ(props["count"]["x-field-kind"], "int");
  // With this set, a schema checker reports a misspelled field name instead of ignoring it.
  EXPECT_EQ(defs["component.TestGadget"]["additionalProperties"], false);
  EXPECT_TRUE(defs.contains("component.TestMarker"));
  auto choices = defs["component"]["oneOf"];
  // A single pair of key and value in braces makes a JSON object here, so the search is for a
  // whole {"$ref": ...} entry.
  EXPECT_NE(std::find(choices.begin(), choices.end(),
                      nlohmann::json{{"$ref", "#/$defs/component.TestMarker"}}),
            choices.end());
}

}  // namespace
}  // namespace corvane::testing
