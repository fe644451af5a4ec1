#pragma once
// Builds objects from content JSON: scenes, templates and snippets.
//
// Objects are made inside a World::Construction: first every object, component and plain field,
// then every reference (so references may point forward or back), then the construction ends
// and awake/on_enable run root by root in file order, depth first. On any error the objects
// built so far are destroyed before any life-cycle runs, so a failed load leaves nothing behind.
// Loading stops at the first error; the check_* functions go on and list them all.
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/runtime/quaternion.h"
#include "engine/runtime/vector.h"
#include "engine/runtime/world.h"
#include "engine/scenes/content.h"
#include "engine/scenes/content_error.h"
#include "engine/scenes/template.h"

namespace corvane {

struct SceneBuild {
  std::vector<GameObject*> roots;  // the scene's root objects, file order
  nlohmann::json settings;         // the scene's optional "settings" object
  std::optional<ContentError> error;
  bool ok() const { return !error; }
};

// `before_awake` runs once the whole scene is built and before its first awake (the scene
// manager clears the previous scene there).
SceneBuild load_scene_json(World& world, Content& content, const nlohmann::json& doc,
                           std::string_view label, const std::function<void()>& before_awake = {});
SceneBuild load_scene_file(World& world, Content& content, const std::filesystem::path& file,
                           const std::function<void()>& before_awake = {});

struct Instantiated {
  GameObject* root = nullptr;
  std::optional<ContentError> error;
};

// Builds a template; awake and on_enable of every active component have run when it returns,
// start comes at the next start point. Position and rotation are in world space (the template's
// own root pose when not given). References in a template resolve from its root.
Instantiated try_instantiate(World& world, Content& content, const Template& source,
                             const Vec3* position = nullptr, const Quat* rotation = nullptr,
                             GameObject* parent = nullptr);
// As above; errors are logged and give null.
GameObject* instantiate(World& world, const Template& source, const Vec3& position,
                        const Quat& rotation, GameObject* parent = nullptr);
// By asset name, through the world's content (see content_of in scene_manager.h).
GameObject* instantiate(World& world, std::string_view template_name, const Vec3& position,
                        const Quat& rotation, GameObject* parent = nullptr);

// One object tree from a JSON object (plain or a template instance), as a template would be.
Instantiated build_object_json(World& world, Content& content, const nlohmann::json& node,
                               std::string_view label, GameObject* parent = nullptr);

// Build in a scratch world without running any life-cycle, and list every error.
void check_scene_json(Content& content, const nlohmann::json& doc, std::string_view label,
                      std::vector<ContentError>& errors);
void check_template(Content& content, const Template& source, std::vector<ContentError>& errors);
// Builds a template in a scratch world without running any life-cycle and shows the built root
// (references resolved) to `look`; false, with the first error, when it does not build.
bool inspect_template(Content& content, const Template& source,
                      const std::function<void(const GameObject& root)>& look,
                      ContentError* error = nullptr);

}  // namespace corvane
