// Fuzz target: a WAV asset, decoded from memory and read from a file the way a clip is (its
// header at load, its samples when first mixed). Both ways must agree on every byte.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <system_error>

#include "engine/audio/audio_clip.h"
#include "engine/audio/wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace corvane;
  // One scratch file a process, removed when it ends.
  static const struct Scratch {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("corvane-fuzz-wav-" + std::to_string(::getpid()) + ".wav");
    ~Scratch() {
      std::error_code ec;
      std::filesystem::remove(path, ec);
    }
  } scratch;
  const std::filesystem::path& file = scratch.path;
  const std::span<const uint8_t> bytes(data, size);
  WavData decoded;
  std::string decode_error;
  const bool decodes = decode_wav(bytes, decoded, decode_error);

  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  std::string error;
  auto clip = AudioClip::load(file, {}, error);
  if (static_cast<bool>(clip) != decodes || (!decodes && error != decode_error)) std::abort();
  if (!clip) return 0;
  if (clip->frames() != decoded.frames() || clip->channels() != decoded.channels ||
      clip->frequency() != decoded.sample_rate || clip->samples() != decoded.samples)
    std::abort();
  return 0;
}
