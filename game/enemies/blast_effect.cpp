/*
 * Plays out a blast on its own from the moment it wakes: awake() gathers the renderers and books
 * the removal, and update() derives both size and fade from the age.
 */
#include "game/enemies/blast_effect.h"

#include "engine/render/primitive_renderer.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/mathf.h"
#include "engine/runtime/world.h"

namespace corvane::game {

namespace {
const Name kTint{"_TintColor"};
}

void BlastEffect::describe(ComponentDescriber<BlastEffect>& d) {
  d.field<&BlastEffect::duration>("duration").field<&BlastEffect::grow_to>("grow_to");
}

void BlastEffect::awake() {
  std::vector<PrimitiveRenderer*> found;
  game_object().get_components_in_children<PrimitiveRenderer>(found);
  parts_.reserve(found.size());
  for (PrimitiveRenderer* p : found) parts_.emplace_back(p);
  start_scale_ = transform().local_scale();
  // Catches zero, negative and NaN values, since update() divides by the duration.
  if (!(duration > 0)) duration = 0.01f;
  world().destroy(game_object(), duration);
}

void BlastEffect::update() {
  age_ += time().delta();
  const float t = clamp01(age_ / duration);
  // Fast at first, then settling, as a blast does.
  const float swell = 1 - (1 - t) * (1 - t);
  // Halfway through, t is 0.5 and swell 0.75, so with grow_to at 3 the scale is 2.5 times the
  // start while opacity is 0.5.
  transform().set_local_scale(start_scale_ * (1 + (grow_to - 1) * swell));
  for (const Ref<PrimitiveRenderer>& part : parts_)
    if (PrimitiveRenderer* p = part.get()) p->set_color(kTint, Color{1, 1, 1, 1 - t});
}

CORVANE_REGISTER_COMPONENT(BlastEffect);

}  // namespace corvane::game
