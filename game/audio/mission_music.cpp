/*
 * Plays the mission's music on the object's own audio source and passes the volume settings on to
 * the mix. The source is looked up once in awake, started in start, and given the current music
 * volume every frame; change_music swaps the clip on that same source.
 */
#include "game/audio/mission_music.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/runtime/game_object.h"
#include "game/core/game_state.h"

namespace corvane::game {

void MissionMusic::describe(ComponentDescriber<MissionMusic>& d) {
  d.field<&MissionMusic::clip1>("clip1").field<&MissionMusic::clip2>("clip2");
  d.op<&MissionMusic::change_music>("change_music");
}
CORVANE_REGISTER_COMPONENT(MissionMusic);

void MissionMusic::awake() {
  source_ = Ref<AudioSource>(game_object().get_component<AudioSource>());
}

void MissionMusic::start() {
  if (AudioSource* source = source_.get()) {
    // Set before play, so the first moment is not heard at the source's own volume.
    source->set_volume(process_state().music_volume);
    source->play();
  }
}

// The mission's effects follow the sound volume as its music follows the music volume.
void MissionMusic::update() {
  if (AudioSource* source = source_.get()) source->set_volume(process_state().music_volume);
  // Set on the listener for all effects, so it is applied even when this object has no source.
  AudioListener::set_effects_volume(process_state().sound_volume);
}

void MissionMusic::change_music(int32_t track) {
  AudioSource* source = source_.get();
  if (!source) return;
  source->stop();
  source->set_clip(track == static_cast<int32_t>(MusicTrack::Calm) ? clip1 : clip2);
  source->set_volume(process_state().music_volume);
  source->play();
}

}  // namespace corvane::game
