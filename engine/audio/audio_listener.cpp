/*
 * Keeps the listener volume in a file-level variable, so it needs no component and starts at 1.
 */
#include "engine/audio/audio_listener.h"

namespace corvane {
namespace {
float listener_volume = 1.0f;
}

CORVANE_REGISTER_COMPONENT(AudioListener);

void AudioListener::set_volume(float volume) {
  listener_volume = clamp01(volume);
}
float AudioListener::volume() {
  return listener_volume;
}

}  // namespace corvane
