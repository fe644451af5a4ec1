#include "game/enemies/skin_switcher.h"

#include "engine/render/primitive_renderer.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/random.h"

namespace corvane::game {
namespace {
// The soldier's damage component keeps the skin number for its ragdoll; reached by its content
// name so this works whether or not the soldier carries one.
void tell_soldier(GameObject& object, int32_t index) {
  GameObject* root = object.root();
  Component* damage = root ? root->get_component("enemy_damage") : nullptr;
  if (!damage) return;
  const FieldInfo* field = damage->type().find_field("text_no");
  if (field && field->kind == FieldKind::Int)
    *static_cast<int32_t*>(field->address(*damage)) = index;
}
}  // namespace

void SkinSwitcher::describe(ComponentDescriber<SkinSwitcher>& d) {
  d.field<&SkinSwitcher::not_random>("not_random").field<&SkinSwitcher::textures>("textures");
  d.op<&SkinSwitcher::change_tex>("change_tex");
}
CORVANE_REGISTER_COMPONENT(SkinSwitcher);

void SkinSwitcher::wear(size_t index) {
  if (auto* mesh = game_object().get_component<PrimitiveRenderer>())
    mesh->texture = textures[index];
}

void SkinSwitcher::start() {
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
