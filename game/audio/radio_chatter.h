#pragma once
// Background radio chatter while the mission's waves are still coming: a random line every 5 s
// of game time (whatever its length), once voice-overs are allowed and the spawner has read
// its waves, until the last wave has come out. It does not consult the sound setting. Without
// a wave spawner it logs once and stays quiet.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/runtime/registry.h"

namespace corvane {
class AudioSource;
}

namespace corvane::game {

class WaveSpawner;

class RadioChatter : public Component {
  CORVANE_COMPONENT_AS(RadioChatter, "Sounds_Manager_NEW")
 public:
  static void describe(ComponentDescriber<RadioChatter>& d);
  static constexpr float kPause = 5;

  // Authored: content fields, in registration order.
  std::vector<AssetRef<AudioClip>> bg_voice_overs;
  float volume = 0.5f;

 protected:
  void start() override;
  void update() override;

 private:
  static Routine allow_after(Ref<RadioChatter> self, float seconds);
  Ref<AudioSource> source_;
  Ref<WaveSpawner> spawner_;
  bool is_playing_ = false;
  bool idle_ = false;
  bool closed_ = false;
};

}  // namespace corvane::game
