#pragma once
// A sound: decoded 16-bit samples and their length, known without an audio device. A clip
// loaded from a file knows its length from the header; its samples are read the first time a
// mixer asks for them, so runs that play nothing aloud never hold them.
// Content finds clips as audio/<name>.wav; the clips made at build time by tools/gen_sounds are
// added by register_generated_audio (see generated_audio.h).
#include <filesystem>
#include <memory>
#include <mutex>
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
  // Samples read from `file` when first asked for; `label` names it in the log if that fails.
  AudioClip(std::filesystem::path file, std::string label, const WavLayout& layout);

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
  size_t frames() const { return frames_; }
  // Empty (with a log line) when the file can no longer be read as it was.
  const std::vector<int16_t>& samples() const;
  // Unique per clip in this process, for the mixer's caches.
  uint64_t serial() const { return serial_; }

 private:
  mutable WavData data_;
  std::filesystem::path file_;  // empty: the samples are in data_ already
  std::string label_;
  WavLayout layout_;
  mutable std::once_flag samples_read_;
  size_t frames_;
  float length_;
  uint64_t serial_;
};

}  // namespace corvane
