#pragma once
// Making objects from templates, as game code asks for it.
#include "engine/runtime/asset.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/quaternion.h"
#include "engine/runtime/vector.h"
#include "engine/runtime/world.h"
#include "engine/scenes/template.h"

namespace corvane::game {

using TemplateRef = AssetRef<Template>;

// The whole tree, awake before it returns; null (with a log line) when the template is unset or
// cannot be built.
GameObject* instantiate_template(World& world, const TemplateRef& templ, const Vec3& position,
                                 const Quat& rotation);

}  // namespace corvane::game
