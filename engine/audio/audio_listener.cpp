/*
 * Holds two process-wide volumes that start at full and are clamped when set, so every listener
 * and world in the process shares the same values.
 */
#include "engine/audio/audio_listener.h"

namespace corvane {
namespace {
float listener_volume = 1.0f;
float effects_bus_volume = 1.0f;
}  // namespace

CORVANE_REGISTER_COMPONENT(AudioListener);

void AudioListener::set_volume(float volume) {
  listener_volume = clamp01(volume);
}
float AudioListener::volume() {
  return listener_volume;
}
void AudioListener::set_effects_volume(float volume) {
  effects_bus_volume = clamp01(volume);
}
float AudioListener::effects_volume() {
  return effects_bus_volume;
}

}  // namespace corvane
