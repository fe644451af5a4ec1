#pragma once
// RIFF/WAVE reading and writing: PCM 8/16/24/32-bit and 32-bit float, mono or multichannel.
// Everything is decoded to interleaved 16-bit samples, which is what the mixer and the
// generators work in.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace corvane {

struct WavData {
  int sample_rate = 0;
  int channels = 0;
  std::vector<int16_t> samples;  // interleaved, frames * channels
  size_t frames() const {
    return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
  }
  double length_seconds() const {
    return sample_rate > 0 ? static_cast<double>(frames()) / sample_rate : 0.0;
  }
};

// Where a file's samples are and how they are stored, from its header alone.
struct WavLayout {
  int sample_rate = 0;
  int channels = 0;
  int format = 0;  // 1 PCM, 3 float
  int bits = 0;
  uint64_t data_offset = 0;
  size_t frames = 0;
  size_t sample_count() const { return frames * static_cast<size_t>(channels); }
  double length_seconds() const {
    return sample_rate > 0 ? static_cast<double>(frames) / sample_rate : 0.0;
  }
};

// The layout of bytes; on failure returns false and says what is wrong, as decode_wav does.
bool parse_wav_layout(std::span<const uint8_t> bytes, WavLayout& out, std::string& error);
// Parses bytes; on failure returns false and says what is wrong (without a file name).
bool decode_wav(std::span<const uint8_t> bytes, WavData& out, std::string& error);
// Reads and parses a file; errors start with `label` (the file's name as users know it) unless
// it is empty.
bool read_wav_file(const std::filesystem::path& file, const std::string& label, WavData& out,
                   std::string& error);
// A file's header only (its samples stay on disk), with the same errors as read_wav_file.
bool read_wav_layout(const std::filesystem::path& file, const std::string& label, WavLayout& out,
                     std::string& error);
// The samples a layout read earlier describes; refused when the file no longer matches it.
bool read_wav_samples(const std::filesystem::path& file, const std::string& label,
                      const WavLayout& layout, std::vector<int16_t>& out, std::string& error);
// 16-bit PCM. Creates parent folders.
bool write_wav_file(const std::filesystem::path& file, int sample_rate, int channels,
                    std::span<const int16_t> samples, std::string& error);

}  // namespace corvane
