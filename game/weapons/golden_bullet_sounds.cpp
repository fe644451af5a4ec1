/*
 * Plays one-shot clips through a single audio source in answer to the messages of the launch and
 * flight code. start() detaches that source from the bullet, so from then on it needs its own
 * removal, which play_hit_sound() schedules. Each play method first asks sound_on() and skips a
 * missing source or clip.
 */
#include "game/weapons/golden_bullet_sounds.h"

#include "engine/audio/audio_source.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"
#include "game/weapons/golden_bullet_manager.h"

namespace corvane::game {

void GoldenBulletSounds::describe(ComponentDescriber<GoldenBulletSounds>& d) {
  d.field<&GoldenBulletSounds::bullet_fire_sound>("bullet_fire_sound")
      .field<&GoldenBulletSounds::bullet_moving_sound>("bullet_moving_sound")
      .field<&GoldenBulletSounds::bullet_hit_sound>("bullet_hit_sound")
      .field<&GoldenBulletSounds::audio_player>("audio_player");
  d.op<&GoldenBulletSounds::play_fire_sound>("play_fire_sound")
      .op<&GoldenBulletSounds::play_moving_sound>("play_moving_sound")
      .op<&GoldenBulletSounds::play_hit_sound>("play_hit_sound")
      .op<&GoldenBulletSounds::set_non_repeating>("set_non_repeating")
      .op<&GoldenBulletSounds::set_repeating>("set_repeating");
}

// Without a manager in the scene the sound counts as on.
bool GoldenBulletSounds::sound_on() {
  const GoldenBulletManager* manager = GoldenBulletManager::instance();
  return !manager || manager->is_sound_on;
}

void GoldenBulletSounds::start() {
  // The source stays at the muzzle while the bullet flies off.
  if (AudioSource* source = audio_player.get()) source->game_object().set_parent(nullptr);
}

void GoldenBulletSounds::play_fire_sound() {
  if (!sound_on()) return;
  if (AudioSource* source = audio_player.get(); source && bullet_fire_sound)
    source->play_one_shot(bullet_fire_sound, 1);
}

void GoldenBulletSounds::play_moving_sound() {
  if (!sound_on()) return;
  if (AudioSource* source = audio_player.get(); source && bullet_moving_sound)
    source->play_one_shot(bullet_moving_sound);
}

void GoldenBulletSounds::set_non_repeating() {
  // An unassigned source is replaced by one on this object, if it has one; the result may still be
  // empty, so it is tested again below.
  if (!audio_player) audio_player = Ref<AudioSource>(game_object().get_component<AudioSource>());
  if (AudioSource* source = audio_player.get()) {
    source->stop();
    source->clip = {};
    source->loop = false;
  }
}

void GoldenBulletSounds::set_repeating() {
  if (AudioSource* source = audio_player.get()) source->loop = true;
}

void GoldenBulletSounds::play_hit_sound() {
  if (!sound_on()) return;
  // The reset comes before the hit clip is started, because a stop() after it could cut that clip
  // off. It may also fill in audio_player, so the source is read only afterwards.
  set_non_repeating();
  AudioSource* source = audio_player.get();
  if (!source) return;
  if (bullet_hit_sound) source->play_one_shot(bullet_hit_sound);
  // A detached source no longer goes away with the bullet. The delay leaves the hit clip 0.5 s to
  // be heard.
  world().destroy(source->game_object(), kSourceLifeAfterHit);
}

CORVANE_REGISTER_COMPONENT(GoldenBulletSounds);

}  // namespace corvane::game
