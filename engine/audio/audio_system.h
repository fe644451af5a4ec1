#pragma once
// Sound output for a world. The clocks live in AudioSource and need no system; this system
// drives a device when the SDL_mixer back end is chosen, following each source's voices with
// mixer channels once a frame (at end_frame).
//
// Back ends: Headless (no device) and Mixer (SDL_mixer; works with SDL_AUDIODRIVER=dummy). The
// app may choose with use_mixer() / use_headless(); unchosen, it is Mixer once a window front
// end has opened and Headless otherwise, so tests never open a device. A system made before the
// window opened switches to the device at its next frame end. A device that cannot open logs
// one line and leaves the system headless. Pitch applies when a sound starts on a channel; later
// changes reach the clocks only.
#include <memory>
#include <vector>

#include "engine/runtime/world.h"

namespace corvane {

class AudioSource;
class MixerDevice;
class SoftMixer;

enum class AudioBackend : uint8_t { Headless, Mixer };

class AudioSystem : public WorldSystem {
 public:
  static void use_headless();
  static void use_mixer();
  static AudioBackend requested_backend();
  // The window front end calls this: without a choice, windows get sound.
  static void window_opened();
  // Worlds made from now on also mix what they play into a recording (SoftMixer).
  static void record(bool on);

  explicit AudioSystem(World& world);
  ~AudioSystem() override;

  // What this world's system runs.
  AudioBackend backend() const;
  // Channels sounding on the device now (0 headless).
  int busy_channels() const;
  // The recording, when one was asked for; null otherwise.
  const SoftMixer* recording() const { return recording_.get(); }

  void end_frame(World& world) override;
  void scene_cleared(World& world) override;

 private:
  struct Slot {
    Ref<AudioSource> source;
    uint64_t voice = 0;  // 0: free
  };
  void halt(int channel);
  void open_device();

  World& world_;
  std::shared_ptr<MixerDevice> device_;
  bool device_tried_ = false;
  std::vector<Slot> slots_;
  std::vector<AudioSource*> sources_;
  std::unique_ptr<SoftMixer> recording_;
};

}  // namespace corvane
