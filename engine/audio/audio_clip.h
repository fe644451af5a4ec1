#pragma once
// A sound: decoded 16-bit samples and their length, known without an audio device.
// Content finds clips as audio/<name>.wav; the clips made at build time by tools/gen_sounds are
// added by register_generated_audio (see generated_audio.h).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/wav.h"
#include "engine/runtime/asset.h"

namespace corvane {

class AudioClip : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "audio_clip";

  explicit AudioClip(WavData data);

  // Null on failure; the error names the file.
  static std::shared_ptr<AudioClip> load(const std::filesystem::path& file,
                                         const std::string& label, std::string& error);
  // A clip of silence (tests, placeholders).
  static std::shared_ptr<AudioClip> silence(std::string name, float seconds,
                                            int sample_rate = 22050);

  // Seconds at pitch 1.
  float length() const { return length_; }
  int frequency() const { return data_.sample_rate; }
  int channels() const { return data_.channels; }
  size_t frames() const { return data_.frames(); }
  const std::vector<int16_t>& samples() const { return data_.samples; }
  // Unique per clip in this process, for the mixer's caches.
  uint64_t serial() const { return serial_; }

 private:
  WavData data_;
  float length_;
  uint64_t serial_;
};

}  // namespace corvane
