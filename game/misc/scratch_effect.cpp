/*
 * Runs a two-phase overlay: start picks the target size and empties the image, then update fills
 * the image and, once that is done, stretches the transform until its x scale reaches the target.
 */
#include "game/misc/scratch_effect.h"

#include "engine/runtime/random.h"
#include "engine/runtime/transform.h"
#include "engine/runtime/world.h"
#include "game/core/ui_helpers.h"

namespace corvane::game {

void ScratchEffect::describe(ComponentDescriber<ScratchEffect>& d) {
  d.field<&ScratchEffect::time_of_scrath>("time_of_scrath")
      .field<&ScratchEffect::time_of_scaling>("time_of_scaling")
      .field<&ScratchEffect::child_image>("child_image")
      .field<&ScratchEffect::initial_scale>("initial_scale");
}
CORVANE_REGISTER_COMPONENT(ScratchEffect);

void ScratchEffect::start() {
  const float x = Random::range(2.5f, 3.0f);
  const float y = Random::range(1.0f, 1.3f);
  final_scale_ = {x, y, 1};
  transform().set_local_scale(initial_scale);
  ui::set_fill(child_image, 0);
  scratch_ = 0;
  scaling_ = 0;
}

void ScratchEffect::update() {
  if (transform().local_scale().x >= final_scale_.x) return;
  const float dt = time().delta();
  // A missing image skips the fill phase, and a fill above 0.99 counts as complete.
  if (ui::fill_of(child_image) <= 0.99f && child_image) {
    // A duration of zero or less adds a whole 1, so the phase completes in one frame instead of
    // dividing by zero.
    scratch_ += time_of_scrath > 0 ? dt / time_of_scrath : 1;
    ui::set_fill(child_image, clamp01(scratch_));
    return;
  }
  scaling_ += time_of_scaling > 0 ? dt / time_of_scaling : 1;
  transform().set_local_scale(lerp(initial_scale, final_scale_, scaling_));
}

}  // namespace corvane::game
