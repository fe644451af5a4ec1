#pragma once
// Plays clips on its object. Its clocks run in unscaled time, as audio does in mainstream
// engines: a paused game (time scale 0) does not pause sounds. The clocks are the same with or
// without a device, so is_playing and time behave alike headless and in a window; the mix
// (AudioSystem, SoftMixer) reads these voices for the sound card and the recording.
//
// - play() starts the clip from the beginning (restarting it if it plays); a null clip plays
//   nothing. loop repeats it until stop().
// - play_one_shot(clip, volume) plays a clip over anything else, at volume * volume_scale; it
//   does not change clip or time. A null clip logs one line.
// - is_playing is true while the clip or any one-shot still sounds (and not while paused).
// - pitch scales speed, so a clip lasts length / pitch; 0 stalls the clip. set_pitch applies to
//   sounds already playing from the moment of the call.
// - stop() ends the clip and the one-shots. Disabling or destroying the source stops it too;
//   enabling it plays the clip when play_on_awake is set.
// - mute silences without stopping the clocks.
// - fade_one_shots(seconds) ramps the one-shots sounding now down to silence over that time and
//   then ends them (logged as "[audio] fade ..."); a fading voice no longer counts for
//   is_sounding, so a new line can take its place at once.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/runtime/registry.h"

namespace corvane {

class AudioSystem;

class AudioSource : public Component {
  CORVANE_COMPONENT(AudioSource)
 public:
  static void describe(ComponentDescriber<AudioSource>& d);
  static constexpr size_t kMaxOneShots = 32;

  AssetRef<AudioClip> clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool play_on_awake = true;
  bool mute = false;
  // A sound in the world, heard from its object's position (logged with it); off for
  // interface and voice sources.
  bool spatial = false;
  // Pitch follows the source's speed toward or away from the listener.
  bool doppler = false;
  // The mix bus: "music", "voice", "radio", "ui", or effects (anything else).
  std::string bus = "effects";

  void play();
  void play_one_shot(const AssetRef<AudioClip>& one_shot, float volume_scale = 1);
  void stop();
  void pause();
  void unpause();
  bool is_playing() const;
  // True while a voice of this clip sounds and is not fading out.
  bool is_sounding(const AudioClip& of) const;
  void fade_one_shots(float seconds);
  // Seconds into the clip (within the loop); 0 when it is not playing.
  float time() const;
  // Seeks the playing clip (clamped to its length).
  void set_time(float seconds);
  // A new clip stops the one playing, as in mainstream engines.
  void set_clip(AssetRef<AudioClip> new_clip);
  void set_volume(float v) { volume = clamp01(v); }
  // From now on; writing the field directly takes effect at the next query or play.
  void set_pitch(float p);

 protected:
  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

 private:
  friend class SoftMixer;

  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    double base_time = 0;      // unscaled time at which position was base_position
    double base_position = 0;  // seconds into the clip
    float pitch = 1;
    float volume_scale = 1;
    bool loop = false;
    uint64_t id = 0;
    double fade_start = -1;  // unscaled time the fade began; < 0 while not fading
    double fade_end = -1;
    double doppler_offset = 0;  // seconds the recording reads ahead of (or behind) the clock
    float last_distance = -1;   // from the listener at the last mixed frame
  };

  double now() const;
  // Moves every voice's base to `t` if pitch changed, so the change counts from now on.
  void follow_pitch(double t) const;
  double position(const Voice& v, double t) const;
  bool sounding(const Voice& v, double t) const;
  // 1, or the fade's linear ramp towards 0.
  static float fade_gain(const Voice& v, double t);
  Voice make_voice(std::shared_ptr<const AudioClip> c, float scale, bool looping, double t) const;

  mutable bool has_main_ = false;
  mutable Voice main_;
  mutable std::vector<Voice> one_shots_;
  bool paused_ = false;
  double paused_at_ = 0;
};

}  // namespace corvane
