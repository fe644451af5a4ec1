#include "engine/audio/audio_system.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer_device.h"
#include "engine/audio/soft_mixer.h"
#include "engine/runtime/log.h"

namespace corvane {
namespace {
bool chosen = false;
AudioBackend choice = AudioBackend::Headless;
bool window_is_open = false;
bool recording_asked = false;

float bus_gain(const AudioSource& s) {
  const bool own_volume = s.bus == "music" || s.bus == "voice" || s.bus == "radio" || s.bus == "ui";
  return own_volume ? 1.0f : AudioListener::effects_volume();
}
}  // namespace

void AudioSystem::use_headless() {
  chosen = true, choice = AudioBackend::Headless;
}
void AudioSystem::use_mixer() {
  chosen = true, choice = AudioBackend::Mixer;
}
void AudioSystem::window_opened() {
  window_is_open = true;
}
void AudioSystem::record(bool on) {
  recording_asked = on;
}

AudioBackend AudioSystem::requested_backend() {
  if (chosen) return choice;
  return window_is_open ? AudioBackend::Mixer : AudioBackend::Headless;
}

AudioSystem::AudioSystem(World& world) : world_(world) {
  sources_.reserve(64);
  if (recording_asked) recording_ = std::make_unique<SoftMixer>();
  if (requested_backend() == AudioBackend::Mixer) open_device();
}

void AudioSystem::open_device() {
  device_tried_ = true;
  std::string error;
  device_ = MixerDevice::acquire(error);
  if (!device_)
    log_engine("audio", error + "; sound is off (clocks keep running)");
  else
    slots_.resize(MixerDevice::kChannels);
}

AudioSystem::~AudioSystem() {
  for (int i = 0; i < static_cast<int>(slots_.size()); ++i) halt(i);
}

AudioBackend AudioSystem::backend() const {
  return device_ ? AudioBackend::Mixer : AudioBackend::Headless;
}

int AudioSystem::busy_channels() const {
  int n = 0;
  for (int i = 0; i < static_cast<int>(slots_.size()); ++i)
    if (slots_[i].voice && device_->playing(i)) ++n;
  return n;
}

void AudioSystem::halt(int channel) {
  Slot& s = slots_[channel];
  if (s.voice && device_) device_->halt(channel);
  s.voice = 0;
  s.source.reset();
}

void AudioSystem::end_frame(World& world) {
  if (recording_) {
    sources_.clear();
    world.find_objects_of_type<AudioSource>(sources_);
    recording_->mix_until(world, sources_, world.time().unscaled_time());
  }
  if (!device_ && !device_tried_ && requested_backend() == AudioBackend::Mixer) open_device();
  if (!device_) return;
  const float master = AudioListener::volume();
  // Channels whose voice has ended, been replaced or lost its source are freed first.
  for (int i = 0; i < static_cast<int>(slots_.size()); ++i) {
    Slot& slot = slots_[i];
    if (!slot.voice) continue;
    AudioSource* src = slot.source.get();
    const AudioSource::Voice* voice = nullptr;
    if (src && src->is_active_and_enabled() && !src->paused_) {
      double t = src->now();
      src->follow_pitch(t);
      if (src->has_main_ && src->main_.id == slot.voice && src->main_.started_on_device &&
          src->sounding(src->main_, t))
        voice = &src->main_;
      for (const auto& v : src->one_shots_)
        if (v.id == slot.voice && src->sounding(v, t)) voice = &v;
    }
    if (!voice) {
      halt(i);
      continue;
    }
    float gain = src->mute ? 0.0f : src->volume * voice->volume_scale * master * bus_gain(*src);
    device_->set_volume(i, gain * AudioSource::fade_gain(*voice, src->now()));
  }
  // New voices take free channels; when none is free the sound is dropped, as mixers do.
  sources_.clear();
  world.find_objects_of_type<AudioSource>(sources_);
  for (AudioSource* src : sources_) {
    if (!src->enabled() || src->paused_) continue;
    double t = src->now();
    auto start = [&](AudioSource::Voice& v) {
      if (v.started_on_device || !src->sounding(v, t)) return;
      v.started_on_device = true;
      int free_slot = -1;
      for (int i = 0; i < static_cast<int>(slots_.size()); ++i)
        if (!slots_[i].voice) {
          free_slot = i;
          break;
        }
      if (free_slot < 0) return;
      float gain = src->mute ? 0.0f : src->volume * v.volume_scale * master * bus_gain(*src);
      device_->set_volume(free_slot, gain);
      if (device_->play(free_slot, *v.clip, v.pitch, src->position(v, t), v.loop)) {
        slots_[free_slot].source = Ref<AudioSource>(src);
        slots_[free_slot].voice = v.id;
      }
    };
    if (src->has_main_) start(src->main_);
    for (auto& v : src->one_shots_) start(v);
  }
}

void AudioSystem::scene_cleared(World&) {
  for (int i = 0; i < static_cast<int>(slots_.size()); ++i) halt(i);
}

}  // namespace corvane
