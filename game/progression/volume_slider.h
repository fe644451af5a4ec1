#pragma once
// The sound-effect and music volume sliders of the settings panel: each change is stored at
// once (clamped to [0, 1]) and becomes the process-wide volume of its kind.
#include <string_view>

#include "engine/runtime/registry.h"

namespace corvane {
class Slider;
}

namespace corvane::game {

class VolumeSlider : public Component {
 public:
  // Authored: content fields, in registration order (each slider's describe_volume).
  Ref<Slider> sen_slider;

  // Reads the stored volume (0.5 on a fresh install), puts it on the slider and in effect.
  void set_value();
  void on_slider_change();

 protected:
  template <class T>
  static void describe_volume(ComponentDescriber<T>& d) {
    d.template field<&T::sen_slider>("sen_slider");
    d.template op<&T::set_value>("set_value").template op<&T::on_slider_change>("on_slider_change");
  }
  virtual std::string_view key() const = 0;
  virtual float& volume() const = 0;
  void on_enable() override;
};

class SoundVolumeSlider : public VolumeSlider {
  CORVANE_COMPONENT_AS(SoundVolumeSlider, "sound_value")
 public:
  static void describe(ComponentDescriber<SoundVolumeSlider>& d) { describe_volume(d); }

 protected:
  std::string_view key() const override;
  float& volume() const override;
};

class MusicVolumeSlider : public VolumeSlider {
  CORVANE_COMPONENT_AS(MusicVolumeSlider, "music_value")
 public:
  static void describe(ComponentDescriber<MusicVolumeSlider>& d) { describe_volume(d); }

 protected:
  std::string_view key() const override;
  float& volume() const override;
};

}  // namespace corvane::game
