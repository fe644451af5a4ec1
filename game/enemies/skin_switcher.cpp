/*
 * Puts one of the listed textures on the mesh of its own object. The random pick at start is also
 * reported to the health component on the root object, while change_tex() sets only the mesh.
 */
#include "game/enemies/skin_switcher.h"

#include "engine/render/primitive_renderer.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/random.h"
#include "game/enemies/soldier_health.h"

namespace corvane::game {
namespace {
// The soldier's health keeps the skin number for its ragdoll.
void tell_soldier(GameObject& object, int32_t index) {
  GameObject* root = object.root();
  if (SoldierHealth* health = root ? root->get_component<SoldierHealth>() : nullptr)
    health->note_skin(index);
}
}  // namespace

void SkinSwitcher::describe(ComponentDescriber<SkinSwitcher>& d) {
  d.field<&SkinSwitcher::not_random>("not_random").field<&SkinSwitcher::textures>("textures");
  d.op<&SkinSwitcher::change_tex>("change_tex");
}
CORVANE_REGISTER_COMPONENT(SkinSwitcher);

// The index is not checked here, so a caller must pass one below textures.size(). Without a
// renderer on the object nothing happens.
void SkinSwitcher::wear(size_t index) {
  if (auto* mesh = game_object().get_component<PrimitiveRenderer>())
    mesh->texture = textures[index];
}

void SkinSwitcher::start() {
  // Leaving here sends no note, so this component does not touch the health's default skin number
  // of -1.
  if (not_random || textures.empty()) return;
  const int32_t r = Random::range(0, static_cast<int32_t>(textures.size()));
  wear(static_cast<size_t>(r));
  tell_soldier(game_object(), r);
}

void SkinSwitcher::change_tex(int32_t no) {
  if (no < 0 || static_cast<size_t>(no) >= textures.size()) {
    log("change_textures: no texture " + std::to_string(no) + " on " + game_object().name());
    return;
  }
  wear(static_cast<size_t>(no));
}

}  // namespace corvane::game
