/*
 * Fades the object's Image by moving a progress value from 0 to 1 and blending between two colours
 * along the curve. The first activation is left to start; later ones hide next_obj and begin again
 * through on_enable.
 */
#include "game/misc/curve_fade_image.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"
#include "engine/ui/image.h"
#include "game/misc/local_position.h"

namespace corvane::game {

void CurveFadeImage::describe(ComponentDescriber<CurveFadeImage>& d) {
  d.field<&CurveFadeImage::curve>("curve")
      .field<&CurveFadeImage::speed>("speed")
      .field<&CurveFadeImage::quick_slide_on_enable>("QuickSlideOnEnable")
      .field<&CurveFadeImage::quick_slide_distance>("quickSlideDistance")
      .field<&CurveFadeImage::initial_offset>("initial_offset")
      .field<&CurveFadeImage::final_offset>("final_offset")
      .field<&CurveFadeImage::should_disable>("should_disable")
      .field<&CurveFadeImage::next_obj>("next_obj");
}
CORVANE_REGISTER_COMPONENT(CurveFadeImage);

void CurveFadeImage::on_enable() {
  if (!started_) return;
  show_all(next_obj, false);
  finished_ = false;
  restart();
}

void CurveFadeImage::start() {
  started_ = true;
  restart();
}

void CurveFadeImage::restart() {
  auto* image = game_object().get_component<Image>();
  start_color_ = image ? image->color : Color::white();
  target_color_ = start_color_;
  target_color_.a = 0;
  if (!quick_slide_on_enable) return;
  // The image may still be transparent from an earlier fade, so the starting alpha is set anew.
  // Without quick_slide_on_enable, neither alpha nor progress is reset.
  start_color_.a = initial_offset;
  if (image) image->color = start_color_;
  increment_step_ = 0;
}

void CurveFadeImage::update() {
  if (increment_step_ < 1) {
    if (auto* image = game_object().get_component<Image>())
      image->color = lerp(start_color_, target_color_, ease(curve, increment_step_));
    increment_step_ += speed * time().delta();
    // Slowed time gets a fixed extra step. If no time passes at all, these steps alone end the
    // fade after 34 updates.
    if (time().time_scale() <= 0.9f) increment_step_ += 0.03f;
    return;
  }
  if (finished_) return;
  // Makes the closing actions run once per activation; on_enable clears the flag.
  finished_ = true;
  if (should_disable) game_object().set_active(false);
  show_all(next_obj, true);
}

}  // namespace corvane::game
