/*
 * fade_out makes the tint transparent and sets fading_; update then raises the alpha each frame
 * until it stops itself.
 */
#include "game/weapons/tint_fade.h"

#include "engine/render/primitive_renderer.h"
#include "engine/runtime/mathf.h"
#include "engine/runtime/time.h"

namespace corvane::game {

namespace {
const Name kTintColor{"_TintColor"};
}

void TintFade::describe(ComponentDescriber<TintFade>& d) {
  d.field<&TintFade::render_to_fade>("render_to_fade");
  d.op<&TintFade::fade_out>("fade_out");
}

void TintFade::fade_out() {
  fading_ = true;
  PrimitiveRenderer* r = render_to_fade.get();
  end_color_ = r ? r->get_color(kTintColor) : Color::white();
  end_color_.a = 0;
  if (r) r->set_color(kTintColor, end_color_);
}

void TintFade::update() {
  if (!fading_) return;
  end_color_.a = move_towards(end_color_.a, 1.0f, time().delta() * kRate);
  if (PrimitiveRenderer* r = render_to_fade.get()) r->set_color(kTintColor, end_color_);
  // The climb aims at 1 but ends here: 0.5 at 0.7 a second takes about 0.71 s, and the last step
  // may land slightly above 0.5.
  if (end_color_.a >= kStopAt) fading_ = false;
}

CORVANE_REGISTER_COMPONENT(TintFade);

}  // namespace corvane::game
