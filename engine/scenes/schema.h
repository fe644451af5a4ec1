#pragma once
// A JSON Schema (draft 2020-12) for scene and template files, generated from the component
// registry, so editors can complete and check content. Canonical value forms:
//   vec2/vec3 [x, y(, z)]; colour [r, g, b(, a)] in 0..1 or "#rrggbb(aa)";
//   curve {"keys": [[t, v(, in, out)], ...]}; object/transform refs "path/below/scene";
//   component refs "path" or {"object": "path", "type": "TypeName"}; assets by name.
#include <nlohmann/json.hpp>

namespace corvane {

nlohmann::json generate_schema();

}  // namespace corvane
