#pragma once
// On an audio source: plays it at the stored volume of its kind (sound effects or music),
// refreshed every frame, so a slider change is heard everywhere within one frame.
#include "engine/runtime/registry.h"

namespace corvane {
class AudioSource;
}

namespace corvane::game {

class AudioVolume : public Component {
  CORVANE_COMPONENT_AS(AudioVolume, "AudioPause1")
 public:
  static void describe(ComponentDescriber<AudioVolume>& d);

  // Authored: content fields, in registration order.
  bool is_music = false;

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  void apply(bool publish);
  AudioSource* source_ = nullptr;  // on the same object
};

// The older variant: carries the flag and does nothing.
class AudioVolumeUnused : public Component {
  CORVANE_COMPONENT_AS(AudioVolumeUnused, "AudioPause")
 public:
  static void describe(ComponentDescriber<AudioVolumeUnused>& d);

  // Authored: content fields, in registration order.
  bool is_music = false;
};

}  // namespace corvane::game
