/*
 * Reports every level whose vehicle quota has no place to start from. The rule registers itself
 * during static initialisation; when run, it reads the scene files in path order and hands each
 * one to check_vehicle_quotas. There the spawner's quota arrays and the starter's layout names are
 * matched by level index, and each layout needed is built to count the positions under the
 * vehicle's tag.
 */
#include "game/enemies/vehicle_quota_rule.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/runtime/game_object.h"
#include "engine/runtime/registry.h"
#include "engine/scenes/scene_loader.h"
#include "engine/scenes/template.h"
#include "engine/scenes/validate.h"
#include "game/core/names.h"
#include "game/enemies/position_list.h"
#include "game/enemies/scene_component.h"

namespace corvane::game {

namespace {

using nlohmann::json;

// A missing field, an array too short for the level or an entry that is not an integer all read as
// 0, which means no quota: [0, 2] gives 2 at level 1 and 0 at level 2.
int32_t int_entry(const json& component, const char* field, size_t level) {
  auto f = component.find(field);
  if (f == component.end() || !f->is_array() || level >= f->size() ||
      !(*f)[level].is_number_integer())
    return 0;
  return (*f)[level].get<int32_t>();
}

// Entries of the position list on the first active object tagged `tag` in the tree.
int count_positions(const GameObject& root, Name tag) {
  if (root.compare_tag(tag)) {
    if (const PositionList* list = root.get_component<PositionList>())
      return static_cast<int>(list->positions.size());
  }
  for (const GameObject* child : root.children()) {
    const int n = count_positions(*child, tag);
    // An empty list answers 0 as well, so the search then goes on with the next child.
    if (n > 0) return n;
  }
  return 0;
}

struct Quota {
  const char* field;
  const char* vehicle;
  Name tag;
};

void run_rule(Content& content, std::vector<ContentError>& errors) {
  const auto dir = content.root() / "scenes";
  // The error_code overloads make a missing folder a quiet return instead of an exception.
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return;
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.path().extension() == ".json" && e.path().filename() != "index.json")
      files.push_back(e.path());
  // Directory iteration has no set order; sorting keeps the order of the errors the same from run
  // to run.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    JsonFile parsed = read_json_file(file, content.label(file));
    // A file that does not parse is passed over here without an error.
    if (parsed.ok()) check_vehicle_quotas(content, *parsed.json, content.label(file), errors);
  }
}

// The initialiser runs for its side effect, adding the rule; the bool only gives it something to
// initialise.
const bool registered = [] {
  add_content_rule("vehicle quotas need start positions", &run_rule);
  return true;
}();

}  // namespace

void check_vehicle_quotas(Content& content, const json& scene, std::string_view label,
                          std::vector<ContentError>& errors) {
  if (!scene.is_object() || !scene.contains("objects")) return;
  const FoundComponent spawner =
      find_scene_component(scene["objects"], "/objects", "enemy_spawner");
  const FoundComponent starter = find_scene_component(scene["objects"], "/objects", "game_starter");
  if (!spawner.component) return;
  const json* layouts = nullptr;
  // A scene with no starter is still checked: layouts stays null, so each quota above 0 is
  // reported as having no layout.
  if (starter.component)
    if (auto f = starter.component->find("env_array");
        f != starter.component->end() && f->is_array())
      layouts = &*f;
  const Quota quotas[] = {{"number_of_helis", "helicopter", tags::heli_spawn_pos},
                          {"number_of_humvees", "humvee", tags::humvee_spawn_pos}};
  // The longer array sets the range: lengths of 3 and 5 give levels 1 to 4, and int_entry fills
  // the shorter one with 0.
  size_t levels = 0;
  for (const Quota& q : quotas)
    if (auto f = spawner.component->find(q.field); f != spawner.component->end() && f->is_array())
      levels = std::max(levels, f->size());
  // Entry 0 of the arrays is not checked.
  for (size_t level = 1; level < levels; ++level) {
    std::string layout_name;
    if (layouts && level < layouts->size() && (*layouts)[level].is_string())
      layout_name = (*layouts)[level].get<std::string>();
    std::shared_ptr<const Template> layout;
    if (!layout_name.empty()) layout = content.get<Template>(layout_name);
    for (const Quota& q : quotas) {
      const int32_t quota = int_entry(*spawner.component, q.field, level);
      if (quota <= 0) continue;
      // A JSON pointer to the quota itself, ending for example in /number_of_helis/2.
      const std::string where = spawner.pointer + "/" + q.field + "/" + std::to_string(level);
      const std::string head = "level " + std::to_string(level) + " has a " + q.vehicle +
                               " quota of " + std::to_string(quota) + " but ";
      // An empty name and a name that yields no template both end here; the message tells them
      // apart.
      if (!layout) {
        errors.push_back(
            {std::string(label), where, 0, 0,
             head + (layout_name.empty() ? std::string("no layout")
                                         : "its layout " + layout_name + " is missing")});
        continue;
      }
      int count = 0;
      // A layout that does not build is reported by the load checks; nothing to add here.
      if (!inspect_template(content, *layout,
                            [&](const GameObject& root) { count = count_positions(root, q.tag); }))
        continue;
      if (count == 0)
        errors.push_back({std::string(label), where, 0, 0,
                          head + "its layout " + layout_name + " has no " + q.vehicle +
                              " start positions (a class_of_trans on an object tagged " +
                              std::string(q.tag.str()) + ")"});
    }
  }
}

}  // namespace corvane::game
