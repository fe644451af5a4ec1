/*
 * Turns a parsed JSON object into a Template asset and registers that loader for .json files under
 * "templates".
 */
#include "engine/scenes/template.h"

#include "engine/runtime/asset_kinds.h"

namespace corvane {

namespace {

AssetLoadResult load_template(const AssetSource& source) {
  AssetLoadResult out;
  if (!source.data || !source.data->is_object()) {
    out.error = "a template file holds one JSON object";
    return out;
  }
  // Template takes its JSON by value, so the asset keeps its own copy.
  auto t = std::make_shared<Template>(*source.data, source.file);
  t->set_asset_name(std::string(source.name));
  out.asset = std::move(t);
  return out;
}

}  // namespace

CORVANE_REGISTER_ASSET_KIND(template, "template", "templates", ".json", &load_template);

}  // namespace corvane
