/*
 * Chooses between headless and device output, and drives one software mixer per world. At each
 * frame end it gathers the world's sources, mixes them up to the unscaled time and queues the new
 * stretch if a device is open. Without a device or a recording there is no mixer, and the frame
 * end does nothing.
 */
#include "engine/audio/audio_system.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/soft_mixer.h"
#include "engine/audio/stream_device.h"
#include "engine/runtime/log.h"

namespace corvane {
namespace {
bool chosen = false;
AudioBackend choice = AudioBackend::Headless;
bool window_is_open = false;
bool recording_asked = false;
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
  // An explicit choice wins over the window, whichever came first.
  if (chosen) return choice;
  return window_is_open ? AudioBackend::Mixer : AudioBackend::Headless;
}

AudioSystem::AudioSystem(World& world) : world_(world), recording_(recording_asked) {
  sources_.reserve(64);
  if (recording_) mix_ = std::make_unique<SoftMixer>(MixKeeps::Everything);
  if (requested_backend() == AudioBackend::Mixer) open_device();
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::open_device() {
  // Set before the attempt, so a device that fails to open is not tried again every frame.
  device_tried_ = true;
  std::string error;
  device_ = StreamDevice::acquire(SoftMixer::kRate, error);
  if (!device_) {
    log_engine("audio", error + "; sound is off (clocks keep running)");
    return;
  }
  // A recording's mixer already exists and is kept, so the device and the recording share one mix.
  if (!mix_) {
    mix_ = std::make_unique<SoftMixer>(MixKeeps::LastStretch);
    // A card opened mid-run starts with what sounds now, not with the whole run so far.
    mix_->skip_to(world_.time().unscaled_time());
  }
}

AudioBackend AudioSystem::backend() const {
  return device_ ? AudioBackend::Mixer : AudioBackend::Headless;
}

int AudioSystem::sounding_voices() const {
  return device_ && mix_ ? mix_->voices_mixed() : 0;
}

void AudioSystem::end_frame(World& world) {
  // Catches a window opened, or a mixer chosen, after this system was built.
  if (!device_ && !device_tried_ && requested_backend() == AudioBackend::Mixer) open_device();
  if (!mix_) return;
  sources_.clear();
  world.find_objects_of_type<AudioSource>(sources_);
  mix_->mix_until(world, sources_, world.time().unscaled_time());
  if (device_) device_->queue(mix_->last_stretch(), mix_->last_stretch_frames());
}

}  // namespace corvane
