// Fuzz target: a scene or template file, through the one JSON reader and the scene loader's
// checks (every object, component and field built, references resolved), as `corvane validate`
// meets it. Content comes from an in-memory folder, so the input
// alone decides what is read; templates it names resolve against the input too.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/scenes/content.h"
#include "engine/scenes/json_reader.h"
#include "engine/scenes/scene_loader.h"
#include "engine/scenes/template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace corvane;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  JsonFile parsed = parse_json_text(text, "scenes/fuzz.json", JsonKind::Scene);
  if (!parsed.ok()) {
    (void)parsed.error.text();
    return 0;
  }
  // An empty folder: every asset the input names is missing or comes from the input itself.
  static Content content("/nonexistent-corvane-fuzz-content");
  content.clear_cache();
  // The input is also the template "self", so instances of it nest until the cycle check or
  // the nesting cap stops them.
  content.add_json("template", "self", *parsed.json);
  std::vector<ContentError> errors;
  check_scene_json(content, *parsed.json, "scenes/fuzz.json", errors);
  if (auto self = content.get<Template>("self")) check_template(content, *self, errors);
  for (const auto& e : errors) (void)e.text();
  return 0;
}
