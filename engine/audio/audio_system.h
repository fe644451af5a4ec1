#pragma once
// Sound output for a world. The clocks live in AudioSource and need no system; at each frame end
// this system mixes the world's sources in software (SoftMixer) up to the audio clock and hands
// the stretch to the sound card, the recording, or both, so the window hears what a recording
// holds: distance, pan, Doppler, ducking and the limiter.
//
// Back ends: Headless (no device) and Mixer (the mix queued to an SDL audio device; works with
// SDL_AUDIODRIVER=dummy). The app may choose with use_mixer() / use_headless(); unchosen, it is
// Mixer once a window front end has opened and Headless otherwise, so tests never open a device.
// A system made before the window opened switches to the device at its next frame end. A device
// that cannot open logs one line and leaves the system headless.
#include <memory>
#include <vector>

#include "engine/runtime/world.h"

namespace corvane {

class AudioSource;
class SoftMixer;
class StreamDevice;

enum class AudioBackend : uint8_t { Headless, Mixer };

class AudioSystem : public WorldSystem {
 public:
  static void use_headless();
  static void use_mixer();
  static AudioBackend requested_backend();
  // The window front end calls this: without a choice, windows get sound.
  static void window_opened();
  // Worlds made from now on also keep what they play as a recording (SoftMixer).
  static void record(bool on);

  explicit AudioSystem(World& world);
  ~AudioSystem() override;

  // What this world's system runs.
  AudioBackend backend() const;
  // Voices heard in the last stretch sent to the device (0 headless).
  int sounding_voices() const;
  // The device's queue, while one is open; null otherwise.
  const StreamDevice* device() const { return device_.get(); }
  // The recording, when one was asked for; null otherwise.
  const SoftMixer* recording() const { return recording_ ? mix_.get() : nullptr; }

  void end_frame(World& world) override;

 private:
  void open_device();

  World& world_;
  std::shared_ptr<StreamDevice> device_;
  bool device_tried_ = false;
  bool recording_ = false;
  std::vector<AudioSource*> sources_;  // reused each frame
  std::unique_ptr<SoftMixer> mix_;     // for the recording, the device, or both
};

}  // namespace corvane
