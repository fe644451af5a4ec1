#pragma once
// The user-interface and event sounds sent to the main camera object ("Click", the air-strike
// request, the mission won, heavy fire, the player killed). Each plays once on the object's
// audio source, over anything else, and only while the sound volume is above 0.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/runtime/registry.h"

namespace corvane::game {

class EffectSounds : public Component {
  CORVANE_COMPONENT_AS(EffectSounds, "PlayFX")
 public:
  static void describe(ComponentDescriber<EffectSounds>& d);
  static constexpr float kUiVolume = 0.3f;
  static constexpr float kEventVolume = 1;

  // Authored: content fields, in registration order.
  AssetRef<AudioClip> click;
  AssetRef<AudioClip> air_strike_sound;
  AssetRef<AudioClip> request_air_strike;
  AssetRef<AudioClip> open_fire;
  AssetRef<AudioClip> mission_accomplish;
  AssetRef<AudioClip> under_heavy_fire;
  std::vector<AssetRef<AudioClip>> player_killed;
  AssetRef<AudioClip> play_sound;

  void play_click();
  void play_button();
  void play_air_strike_sound();
  void play_request_air_strike();
  void play_open_fire_sound();
  void play_mission_accomplish_sound();
  void play_under_heavy_fire();
  void play_player_killed_sound();

 private:
  void play(const AssetRef<AudioClip>& clip, float volume);
};

}  // namespace corvane::game
