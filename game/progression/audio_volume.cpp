/*
 * Plays an AudioSource at a stored preference, the music or the sound one depending on the flag.
 * awake and start also copy the value into process state, while update, which runs apply every
 * frame, leaves that copy alone.
 */
#include "game/progression/audio_volume.h"

#include "engine/audio/audio_source.h"
#include "engine/runtime/game_object.h"
#include "game/core/game_state.h"
#include "game/core/prefs.h"
#include "game/progression/progress_keys.h"

namespace corvane::game {

void AudioVolume::describe(ComponentDescriber<AudioVolume>& d) {
  d.field<&AudioVolume::is_music>("isMusic");
}

void AudioVolume::awake() {
  source_ = game_object().get_component<AudioSource>();
  apply(true);
}

void AudioVolume::start() {
  apply(true);
}

void AudioVolume::update() {
  apply(false);
}

// The source is updated on every call, process state only with publish. An object without an
// AudioSource skips the first and still publishes.
void AudioVolume::apply(bool publish) {
  const float volume =
      Prefs::get_float(is_music ? progress_keys::music_value : progress_keys::sound_value);
  if (source_) source_->set_volume(volume);
  if (publish) (is_music ? process_state().music_volume : process_state().sound_volume) = volume;
}

void AudioVolumeUnused::describe(ComponentDescriber<AudioVolumeUnused>& d) {
  d.field<&AudioVolumeUnused::is_music>("isMusic");
}

CORVANE_REGISTER_COMPONENT(AudioVolume);
CORVANE_REGISTER_COMPONENT(AudioVolumeUnused);

}  // namespace corvane::game
