#pragma once
// The golden bullet's fire, flight and hit sounds, from a source left at the muzzle.
#include "engine/audio/audio_clip.h"
#include "engine/runtime/registry.h"

namespace corvane {
class AudioSource;
}

namespace corvane::game {

class GoldenBulletSounds : public Component {
  CORVANE_COMPONENT_AS(GoldenBulletSounds, "golden_bullet_sounds")
 public:
  static void describe(ComponentDescriber<GoldenBulletSounds>& d);

  static constexpr float kSourceLifeAfterHit = 0.5f;

  // Authored: content fields, in registration order.
  AssetRef<AudioClip> bullet_fire_sound, bullet_moving_sound, bullet_hit_sound;
  Ref<AudioSource> audio_player;

  void play_fire_sound();
  void play_moving_sound();
  void play_hit_sound();
  void set_non_repeating();
  void set_repeating();

 protected:
  void start() override;

 private:
  static bool sound_on();
};

}  // namespace corvane::game
