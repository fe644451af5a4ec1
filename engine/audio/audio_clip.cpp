/*
 * Builds clips from WAV files or from samples held in memory. Loading a file reads only its
 * layout, which is enough to answer length, rate, channels and frame count; the first samples()
 * call then reads the samples into data_. A clip built from WavData has an empty file_, and that
 * is how samples() knows there is nothing to read.
 */
#include "engine/audio/audio_clip.h"

#include <atomic>

#include "engine/audio/generated_audio.h"
#include "engine/runtime/asset_kinds.h"
#include "engine/runtime/log.h"

namespace corvane {
namespace {

// Atomic, so clips built on several threads at once still get different serials.
std::atomic<uint64_t> next_serial{1};

AssetLoadResult load_clip(const AssetSource& source) {
  AssetLoadResult result;
  std::string error;
  // Content prefixes its own file label to the error, so only the fault is said here.
  WavLayout layout;
  if (!read_wav_layout(source.file, {}, layout, error)) {
    result.error = error;
    return result;
  }
  auto clip = std::make_shared<AudioClip>(source.file, std::string(source.name), layout);
  clip->set_asset_name(std::string(source.name));
  result.asset = std::move(clip);
  return result;
}

}  // namespace

// Sounds made at build time (tools/gen_sounds) are found beside content's own.
CORVANE_REGISTER_ASSET_KIND(audio_clip, AudioClip::kAssetKind, "audio", ".wav", &load_clip,
                            &generated_audio_dir);

AudioClip::AudioClip(WavData data)
    : data_(std::move(data)),
      frames_(data_.frames()),
      length_(static_cast<float>(data_.length_seconds())),
      serial_(next_serial.fetch_add(1)) {}

AudioClip::AudioClip(std::filesystem::path file, std::string label, const WavLayout& layout)
    : file_(std::move(file)),
      label_(std::move(label)),
      layout_(layout),
      frames_(layout.frames),
      length_(static_cast<float>(layout.length_seconds())),
      serial_(next_serial.fetch_add(1)) {
  // Copied now because frequency() and channels() answer from data_, which has no samples yet.
  data_.sample_rate = layout.sample_rate;
  data_.channels = layout.channels;
}

const std::vector<int16_t>& AudioClip::samples() const {
  if (file_.empty()) return data_.samples;
  // Runs once per clip even when threads ask together; later callers wait for it to finish. A
  // failed read counts as done too, so the clip stays silent without retrying or logging again.
  std::call_once(samples_read_, [this] {
    std::string error;
    if (!read_wav_samples(file_, file_.string(), layout_, data_.samples, error)) {
      data_.samples.clear();
      log_engine("audio", "sound " + label_ + " plays as silence: " + error);
    }
  });
  return data_.samples;
}

std::shared_ptr<AudioClip> AudioClip::load(const std::filesystem::path& file,
                                           const std::string& label, std::string& error) {
  WavLayout layout;
  if (!read_wav_layout(file, label, layout, error)) return nullptr;
  auto clip = std::make_shared<AudioClip>(file, label.empty() ? file.string() : label, layout);
  clip->set_asset_name(file.stem().string());
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::silence(std::string name, float seconds, int sample_rate) {
  WavData data;
  data.sample_rate = sample_rate;
  data.channels = 1;
  // One channel, so samples equal frames: 0.5 s at 22050 gives 11025 zeros. Negative seconds give
  // an empty clip.
  data.samples.assign(static_cast<size_t>(std::max(0.0f, seconds) * sample_rate), 0);
  auto clip = std::make_shared<AudioClip>(std::move(data));
  clip->set_asset_name(std::move(name));
  return clip;
}

}  // namespace corvane
