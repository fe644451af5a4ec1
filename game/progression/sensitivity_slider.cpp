/*
 * Keeps the stored look sensitivity, the slider and the process-wide value in step. Enabling and
 * slider changes both end in set_value(), which reads the store back, so the clamped number is the
 * one that takes effect.
 */
#include "game/progression/sensitivity_slider.h"

#include "engine/runtime/mathf.h"
#include "engine/ui/slider.h"
#include "game/core/game_state.h"
#include "game/core/prefs.h"
#include "game/progression/progress_keys.h"

namespace corvane::game {

void SensitivitySlider::describe(ComponentDescriber<SensitivitySlider>& d) {
  d.field<&SensitivitySlider::sen_slider>("sen_slider");
  d.op<&SensitivitySlider::set_value>("set_value")
      .op<&SensitivitySlider::on_slider_change>("on_slider_change");
}

void SensitivitySlider::on_enable() {
  set_value();
}

void SensitivitySlider::set_value() {
  Slider* slider = sen_slider.get();
  float shown = kFirstSensitivity / 2;
  if (Prefs::has_key(progress_keys::sen_value))
    shown = Prefs::get_float(progress_keys::sen_value) / 2;
  else
    Prefs::set_float(progress_keys::sen_value, kFirstSensitivity);
  if (slider) {
    slider->set_value_without_notify(shown);
    // Read back so that the sensitivity follows the position the slider really holds.
    shown = slider->value;
  }
  process_state().look_sensitivity = 2 * shown;
}

void SensitivitySlider::on_slider_change() {
  Slider* slider = sen_slider.get();
  if (!slider) return;
  // Position 0.7 stores 1.4; position 0 stores 0.1, which set_value() then puts on the slider as
  // 0.05.
  Prefs::set_float(progress_keys::sen_value, clamp(2 * slider->value, kMin, kMax));
  set_value();
}

CORVANE_REGISTER_COMPONENT(SensitivitySlider);

}  // namespace corvane::game
