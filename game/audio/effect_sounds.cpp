/*
 * Maps interface and event messages to one-shot clips on the object's audio source. Each handler
 * chooses a clip and one of two fixed volumes, and the shared play method decides whether anything
 * is heard. No state is kept between calls, so sounds can overlap and come in any order.
 */
#include "game/audio/effect_sounds.h"

#include "engine/audio/audio_source.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/random.h"
#include "game/core/game_state.h"

namespace corvane::game {

void EffectSounds::describe(ComponentDescriber<EffectSounds>& d) {
  d.field<&EffectSounds::click>("click")
      .field<&EffectSounds::air_strike_sound>("air_strike_sound")
      .field<&EffectSounds::request_air_strike>("request_air_strike")
      .field<&EffectSounds::open_fire>("open_fire")
      .field<&EffectSounds::mission_accomplish>("mission_accomplish")
      .field<&EffectSounds::under_heavy_fire>("under_heavy_fire")
      .field<&EffectSounds::player_killed>("player_killed")
      .field<&EffectSounds::play_sound>("play_sound");
  d.op<&EffectSounds::play_click>("Click")
      .op<&EffectSounds::play_button>("play_btn_pressed")
      .op<&EffectSounds::play_air_strike_sound>("play_air_strike_sound")
      .op<&EffectSounds::play_request_air_strike>("play_request_air_strike")
      .op<&EffectSounds::play_open_fire_sound>("play_open_fire_sound")
      .op<&EffectSounds::play_mission_accomplish_sound>("play_mission_accomplish_sound")
      .op<&EffectSounds::play_under_heavy_fire>("play_under_heavy_fire")
      .op<&EffectSounds::play_player_killed_sound>("play_player_killed_sound");
}
CORVANE_REGISTER_COMPONENT(EffectSounds);

void EffectSounds::play(const AssetRef<AudioClip>& clip, float volume) {
  // The setting only gates the sound and does not scale it: at 0.1 a click still plays at
  // kUiVolume, 0.3.
  if (process_state().sound_volume <= 0 || !clip) return;
  // The source is looked up on each call, so one added later is found; without one the call is
  // silent.
  if (auto* source = game_object().get_component<AudioSource>())
    source->play_one_shot(clip, volume);
}

void EffectSounds::play_click() {
  play(click, kUiVolume);
}
void EffectSounds::play_button() {
  play(play_sound, kUiVolume);
}
void EffectSounds::play_air_strike_sound() {
  play(air_strike_sound, kEventVolume);
}
void EffectSounds::play_request_air_strike() {
  play(request_air_strike, kEventVolume);
}
void EffectSounds::play_open_fire_sound() {
  play(open_fire, kEventVolume);
}
void EffectSounds::play_mission_accomplish_sound() {
  play(mission_accomplish, kEventVolume);
}
void EffectSounds::play_under_heavy_fire() {
  play(under_heavy_fire, kEventVolume);
}

void EffectSounds::play_player_killed_sound() {
  // An empty list has no valid index, so it must return before the draw.
  if (player_killed.empty()) return;
  // Drawn before play checks the volume, so a muted call still uses a random number.
  const auto i = Random::range(0, static_cast<int32_t>(player_killed.size()));
  play(player_killed[static_cast<size_t>(i)], kEventVolume);
}

}  // namespace corvane::game
