/*
 * Holds the logic both volume sliders share; the subclasses supply only the stored key and the
 * process-wide volume to write. A slider change is stored first and then loaded back through
 * set_value(), the same path as on enabling, so the clamped value is what takes effect.
 */
#include "game/progression/volume_slider.h"

#include "engine/runtime/mathf.h"
#include "engine/ui/slider.h"
#include "game/core/game_state.h"
#include "game/core/prefs.h"
#include "game/progression/progress_keys.h"

namespace corvane::game {

namespace {
constexpr float kFirstVolume = 0.5f;
}

void VolumeSlider::on_enable() {
  set_value();
}

void VolumeSlider::set_value() {
  float value = kFirstVolume;
  if (!Prefs::has_key(key()))
    Prefs::set_float(key(), kFirstVolume);
  else
    value = Prefs::get_float(key());
  // Without notifying: the slider's own change handler would store it back.
  if (Slider* slider = sen_slider.get()) slider->set_value_without_notify(value);
  // Taken from the stored value, so the volume is applied even when no slider is attached.
  volume() = value;
}

void VolumeSlider::on_slider_change() {
  Slider* slider = sen_slider.get();
  if (!slider) return;
  // A position of 1.3 would be stored as 1.
  Prefs::set_float(key(), clamp01(slider->value));
  set_value();
}

std::string_view SoundVolumeSlider::key() const {
  return progress_keys::sound_value;
}
// Returns a reference because set_value() assigns the volume through it.
float& SoundVolumeSlider::volume() const {
  return process_state().sound_volume;
}

std::string_view MusicVolumeSlider::key() const {
  return progress_keys::music_value;
}
float& MusicVolumeSlider::volume() const {
  return process_state().music_volume;
}

CORVANE_REGISTER_COMPONENT(SoundVolumeSlider);
CORVANE_REGISTER_COMPONENT(MusicVolumeSlider);

}  // namespace corvane::game
