/*
 * Plays sounds as clock arithmetic: a voice stores a clip position and the unscaled time it was
 * there, and its current position is worked out from the time passed since. Nothing ticks per
 * frame; queries such as is_playing() and time() first let follow_pitch() absorb a changed pitch,
 * then compare the position with the clip's length. The main voice and the one-shots share these
 * rules. Pausing freezes the time that now() reports, and unpausing moves the voices' times
 * forward by the time held.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/world.h"

namespace corvane {
namespace {
// Shared by all sources, so a restarted clip gets a new id and no two voices started in the
// process have the same one. Zero is left for a voice that was never started.
uint64_t next_voice_id = 1;

// One line per sound start, so a headless run shows what would be heard. The time is the audio
// clock (the world's unscaled time), which a headless run steps in fixed frames. Formatted on
// the stack: a sound starts in steady frames, which allocate nothing.
void log_start(const AudioSource& source, const AudioClip& clip, float volume_scale) {
  // Bus volumes and distance are not part of the logged figure.
  const float gain = source.mute ? 0.0f : source.volume * volume_scale * AudioListener::volume();
  const std::string& clip_name = clip.asset_name();
  const std::string& object = source.game_object().name();
  char line[512];
  int n = std::snprintf(line, sizeof line, "[audio] play %.*s at %.2f on %.*s, volume %.2f",
                        static_cast<int>(clip_name.size()), clip_name.data(),
                        source.world().time().unscaled_time(), static_cast<int>(object.size()),
                        object.data(), static_cast<double>(gain));
  if (n > 0 && source.spatial && static_cast<size_t>(n) < sizeof line) {
    const Vec3 p = source.transform().position();
    const int more =
        std::snprintf(line + n, sizeof line - static_cast<size_t>(n), ", from %.1f %.1f %.1f",
                      static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z));
    if (more > 0) n += more;
  }
  // snprintf returns the length it wanted, which can exceed the buffer when names are long; the
  // min keeps the view inside what was written.
  if (n > 0) log(std::string_view(line, std::min(static_cast<size_t>(n), sizeof line - 1)));
}
}  // namespace

void AudioSource::describe(ComponentDescriber<AudioSource>& d) {
  d.field<&AudioSource::clip>("clip")
      .field<&AudioSource::volume>("volume")
      .field<&AudioSource::pitch>("pitch")
      .field<&AudioSource::loop>("loop")
      .field<&AudioSource::play_on_awake>("play_on_awake")
      .field<&AudioSource::mute>("mute")
      .field<&AudioSource::spatial>("spatial")
      .field<&AudioSource::doppler>("doppler")
      .field<&AudioSource::bus>("bus");
  d.op<&AudioSource::play>("play").op<&AudioSource::stop>("stop");
}
CORVANE_REGISTER_COMPONENT(AudioSource);

double AudioSource::now() const {
  return paused_ ? paused_at_ : world().time().unscaled_time();
}

// Settles the position under the old pitch before the new one counts. A voice based at time 10,
// position 0, pitch 1 has reached 2 at time 12; if pitch is then 2, its base becomes position 2 at
// time 12, and at 13 it stands at 4. Without the new base, the doubled pitch would apply from time
// 10 and give 6.
void AudioSource::follow_pitch(double t) const {
  auto rebase = [&](Voice& v) {
    if (v.pitch == pitch) return;
    v.base_position = position(v, t);
    v.base_time = t;
    v.pitch = pitch;
  };
  if (has_main_) rebase(main_);
  for (auto& v : one_shots_) rebase(v);
}

double AudioSource::position(const Voice& v, double t) const {
  // A negative pitch stalls the voice as 0 does; it does not play backwards.
  double p = v.base_position + (t - v.base_time) * std::max(0.0f, v.pitch);
  return p < 0 ? 0 : p;
}

bool AudioSource::sounding(const Voice& v, double t) const {
  if (!v.clip) return false;
  if (v.fade_end >= 0 && t >= v.fade_end) return false;
  // A loop's position grows past the length, so the end test below would stop it. A loop of zero
  // length never sounds.
  if (v.loop) return v.clip->length() > 0;
  return position(v, t) < v.clip->length();
}

// For a fade from 10 to 12, the gain at 11.5 is 0.25. A fade of no length gives 0 before the
// division is reached.
float AudioSource::fade_gain(const Voice& v, double t) {
  if (v.fade_start < 0) return 1;
  const double span = v.fade_end - v.fade_start;
  if (span <= 0 || t >= v.fade_end) return 0;
  return static_cast<float>(std::clamp((v.fade_end - t) / span, 0.0, 1.0));
}

AudioSource::Voice AudioSource::make_voice(std::shared_ptr<const AudioClip> c, float scale,
                                           bool looping, double t) const {
  Voice v;
  v.clip = std::move(c);
  v.base_time = t;
  v.base_position = 0;
  v.pitch = pitch;
  v.volume_scale = scale;
  v.loop = looping;
  v.id = next_voice_id++;
  return v;
}

void AudioSource::play() {
  // Must come before now(), which would otherwise return the moment of the pause. It also resumes
  // the one-shots that were held.
  unpause();
  if (!clip) {
    has_main_ = false;
    return;
  }
  double t = now();
  main_ = make_voice(clip.shared(), 1.0f, loop, t);
  has_main_ = true;
  log_start(*this, *clip, 1.0f);
}

void AudioSource::play_one_shot(const AssetRef<AudioClip>& one_shot, float volume_scale) {
  if (!one_shot) {
    log_engine("audio", "play_one_shot on '" + game_object().path() + "' without a clip");
    return;
  }
  // While paused this is the pause time, so the new voice waits at its start and is shifted with
  // the others on unpause.
  double t = now();
  follow_pitch(t);
  // Finished voices go first, so the limit below drops the oldest voice only when all 32 still
  // sound.
  std::erase_if(one_shots_, [&](const Voice& v) { return !sounding(v, t); });
  if (one_shots_.size() >= kMaxOneShots) one_shots_.erase(one_shots_.begin());
  // Reserved once at full size, so later one-shots do not grow the vector.
  if (one_shots_.capacity() < kMaxOneShots) one_shots_.reserve(kMaxOneShots);
  one_shots_.push_back(make_voice(one_shot.shared(), volume_scale, false, t));
  log_start(*this, *one_shot, volume_scale);
}

void AudioSource::stop() {
  has_main_ = false;
  main_.clip.reset();
  one_shots_.clear();
  paused_ = false;
}

void AudioSource::pause() {
  if (paused_) return;
  paused_at_ = world().time().unscaled_time();
  // Done before the pause takes hold, so a pitch written earlier is applied at the pause time.
  follow_pitch(paused_at_);
  paused_ = true;
}

// Positions stay where they were: a voice based at 8 and paused at 10 stands at 2; resumed at 15,
// its base moves by 5 to 13 and it still stands at 2. Fades move by the same amount and keep their
// remaining time.
void AudioSource::unpause() {
  if (!paused_) return;
  double t = world().time().unscaled_time();
  double held = t - paused_at_;
  auto shift = [&](Voice& v) {
    v.base_time += held;
    if (v.fade_start >= 0) v.fade_start += held, v.fade_end += held;
  };
  if (has_main_) shift(main_);
  for (auto& v : one_shots_) shift(v);
  paused_ = false;
}

bool AudioSource::is_playing() const {
  if (paused_) return false;
  double t = now();
  follow_pitch(t);
  if (has_main_ && sounding(main_, t)) return true;
  for (const auto& v : one_shots_)
    if (sounding(v, t)) return true;
  return false;
}

bool AudioSource::is_sounding(const AudioClip& of) const {
  if (paused_) return false;
  double t = now();
  follow_pitch(t);
  auto is = [&](const Voice& v) {
    // Clips are matched by object, so two clips loaded from the same file count as different.
    return v.clip.get() == &of && v.fade_start < 0 && sounding(v, t);
  };
  if (has_main_ && is(main_)) return true;
  for (const auto& v : one_shots_)
    if (is(v)) return true;
  return false;
}

void AudioSource::fade_one_shots(float seconds) {
  double t = now();
  follow_pitch(t);
  for (auto& v : one_shots_) {
    // A voice already fading keeps its first ramp, so repeated calls do not prolong it.
    if (v.fade_start >= 0 || !sounding(v, t)) continue;
    v.fade_start = t;
    v.fade_end = t + std::max(0.0f, seconds);
    const std::string& clip_name = v.clip->asset_name();
    const std::string& object = game_object().name();
    char line[320];
    const int n = std::snprintf(line, sizeof line, "[audio] fade %.*s at %.2f on %.*s",
                                static_cast<int>(clip_name.size()), clip_name.data(),
                                world().time().unscaled_time(), static_cast<int>(object.size()),
                                object.data());
    if (n > 0) log(std::string_view(line, std::min(static_cast<size_t>(n), sizeof line - 1)));
  }
}

float AudioSource::time() const {
  double t = now();
  follow_pitch(t);
  if (!has_main_ || !sounding(main_, t)) return 0;
  double p = position(main_, t);
  double len = main_.clip->length();
  if (main_.loop && len > 0) p = std::fmod(p, len);
  return static_cast<float>(p);
}

void AudioSource::set_time(float seconds) {
  if (!has_main_ || !main_.clip) return;
  double t = now();
  follow_pitch(t);
  // Seeking to the full length ends a clip that does not loop. One that ran out but is still the
  // main voice sounds again when moved back.
  main_.base_position = std::clamp<double>(seconds, 0.0, main_.clip->length());
  main_.base_time = t;
}

void AudioSource::set_clip(AssetRef<AudioClip> new_clip) {
  // Setting the same clip again leaves it playing. A different one ends the main voice only;
  // one-shots go on.
  if (new_clip == clip) return;
  has_main_ = false;
  main_.clip.reset();
  clip = std::move(new_clip);
}

void AudioSource::set_pitch(float p) {
  // The first call settles any pitch written directly to the field; the second starts the new
  // pitch from now.
  follow_pitch(now());
  pitch = p;
  follow_pitch(now());
}

void AudioSource::on_enable() {
  if (play_on_awake && clip) play();
}

void AudioSource::on_disable() {
  stop();
}

void AudioSource::on_destroy() {
  stop();
}

}  // namespace corvane
