/*
 * Guards the engine's instantiate() against an unset template.
 */
#include "game/core/templates.h"

#include "engine/runtime/log.h"
#include "engine/scenes/scene_loader.h"

namespace corvane::game {

GameObject* instantiate_template(World& world, const TemplateRef& templ, const Vec3& position,
                                 const Quat& rotation) {
  if (!templ) {
    log("instantiate: the template is not set");
    return nullptr;
  }
  // The reference is dereferenced here, so the check above must come first.
  return ::corvane::instantiate(world, *templ, position, rotation);
}

}  // namespace corvane::game
