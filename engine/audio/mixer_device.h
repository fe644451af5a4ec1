#pragma once
// The SDL_mixer device, shared by every world that plays sound, and its converted-chunk cache.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace corvane {

class AudioClip;

class MixerDevice {
 public:
  static constexpr int kChannels = 32;

  // The open device, or null (with `error`) when none can be opened.
  static std::shared_ptr<MixerDevice> acquire(std::string& error);
  ~MixerDevice();

  // The clip resampled for pitch and converted to the device format; cached.
  Mix_Chunk* chunk(const AudioClip& clip, float pitch);
  // Plays on that channel from `offset` seconds of the converted chunk; false if it failed.
  bool play(int channel, const AudioClip& clip, float pitch, double offset, bool loop);
  void set_volume(int channel, float volume);
  void halt(int channel);
  bool playing(int channel) const;

 private:
  MixerDevice() = default;
  struct Converted {
    std::vector<uint8_t> bytes;
    Mix_Chunk* chunk = nullptr;
  };
  int frequency_ = 0;
  uint16_t format_ = 0;
  int channels_ = 0;
  std::map<std::pair<uint64_t, int>, Converted> cache_;
  // Chunks made for a play from an offset, one per channel, freed when the channel is reused.
  std::vector<Mix_Chunk*> partial_ = std::vector<Mix_Chunk*>(kChannels, nullptr);
};

}  // namespace corvane
