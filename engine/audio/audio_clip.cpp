/*
 * Creates clips from WAV files or as silence. The registered loader, load() and silence() each
 * fill a WavData and move it into the constructor, which measures it and gives the clip a serial.
 */
#include "engine/audio/audio_clip.h"

#include <atomic>

#include "engine/audio/generated_audio.h"
#include "engine/runtime/asset_kinds.h"

namespace corvane {
namespace {

// Atomic, so clips built on different threads still get distinct serials.
std::atomic<uint64_t> next_serial{1};

AssetLoadResult load_clip(const AssetSource& source) {
  AssetLoadResult result;
  std::string error;
  // Content prefixes its own file label to the error, so only the fault is said here.
  WavData data;
  if (!read_wav_file(source.file, {}, data, error)) {
    result.error = error;
    return result;
  }
  auto clip = std::make_shared<AudioClip>(std::move(data));
  clip->set_asset_name(std::string(source.name));
  result.asset = std::move(clip);
  return result;
}

}  // namespace

// Sounds made at build time (tools/gen_sounds) are found beside content's own.
CORVANE_REGISTER_ASSET_KIND(audio_clip, AudioClip::kAssetKind, "audio", ".wav", &load_clip,
                            &generated_audio_dir);

// length_ is computed from data_ after the move, so data_ must stay declared before it.
AudioClip::AudioClip(WavData data)
    : data_(std::move(data)),
      length_(static_cast<float>(data_.length_seconds())),
      serial_(next_serial.fetch_add(1)) {}

std::shared_ptr<AudioClip> AudioClip::load(const std::filesystem::path& file,
                                           const std::string& label, std::string& error) {
  WavData data;
  if (!read_wav_file(file, label, data, error)) return nullptr;
  auto clip = std::make_shared<AudioClip>(std::move(data));
  clip->set_asset_name(file.stem().string());
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::silence(std::string name, float seconds, int sample_rate) {
  WavData data;
  data.sample_rate = sample_rate;
  data.channels = 1;
  // A negative length gives an empty clip; 0.5 s at 22050 Hz gives 11025 samples, one per frame
  // because the clip is mono.
  data.samples.assign(static_cast<size_t>(std::max(0.0f, seconds) * sample_rate), 0);
  auto clip = std::make_shared<AudioClip>(std::move(data));
  clip->set_asset_name(std::move(name));
  return clip;
}

}  // namespace corvane
